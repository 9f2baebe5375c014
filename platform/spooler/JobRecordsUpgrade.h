// A system root an earlier spooler used holds the record of every job it ever took, and no list of
// the jobs still spooling. On the first use of such a root the records of the jobs that are over
// go, with any spool file left of them, except the printed jobs of a printer that keeps printed
// jobs; the jobs still spooling are listed, for the spooler's start to look at. Nothing else of the
// root changes. A root that has the list is left as it is.
#pragma once

namespace spooler {

class JobRecordsUpgrade {
 public:
  // Once for each system root in this process, before its jobs are counted or started.
  static void Once();
};

}  // namespace spooler
