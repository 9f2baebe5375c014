// Jobs a process left behind when it ended in the middle of spooling (killed, crashed, cut off):
// they stay listed as spooling and their spool files stay. At its start the spooler takes each of
// them for aborted, removes its spool file and lets go of its record, as the platform's spooler
// drops the incomplete jobs it finds when it starts. A job whose process still runs is left alone.
// Only the jobs listed as spooling are looked at, never the records of jobs that are over.
#pragma once

namespace spooler {

class JobRecovery {
 public:
  // The spooler's start in this process: once for each system root, before its first job.
  static void OnStart();
  // Looks over the spooling jobs again, as a restarted spooler does.
  static void Sweep();
};

}  // namespace spooler
