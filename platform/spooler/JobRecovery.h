// Jobs a process left behind when it ended in the middle of spooling (killed, crashed, cut off):
// their records say Spooling forever and their spool files stay. At its start the spooler marks
// each of them aborted and removes its spool file, as the platform's spooler drops the
// incomplete jobs it finds when it starts; the spool files of aborted jobs go too. A job whose
// process still runs is left alone.
#pragma once

namespace spooler {

class JobRecovery {
 public:
  // The spooler's start in this process: once for each system root, before its first job.
  static void OnStart();
  // Looks over the jobs again, as a restarted spooler does.
  static void Sweep();
};

}  // namespace spooler
