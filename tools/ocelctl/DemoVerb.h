// "ocelctl demo": the main job, run in the current system root: everything the system can do so
// far, from setting up to the output it produces.
#pragma once

#include "tools/ocelctl/Verb.h"

class DemoVerb : public Verb {
 public:
  std::string Name() const override { return "demo"; }
  std::string Summary() const override { return "run the main job in the current system root"; }
  bool ChangesStoredData() const override { return false; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int RunSteps(const Arguments& args, const CommandReport& report, std::ostream& out);
  int LoadDeliverables(std::ostream& out, std::ostream& err);
  // Installs the driver and adds the sample printer "LX44" on a file port; 0 or 1 failure.
  int AddSamplePrinter(std::ostream& out, std::ostream& err);
  int LoadSampleMedia(std::ostream& out, std::ostream& err);
  // Prints the sample jobs on LX44 to files in C:\out; 0 or 1 failure.
  int PrintSampleJobs(std::ostream& out, std::ostream& err);
  // $OCEL_SAMPLE_JOBS when set, else the source tree's sample jobs.
  static std::string SampleJobsFolder();
  int SummariseLog(std::ostream& out, std::ostream& err);
};
