// The settings of a job that "print" and "preview" take on the command line: an option of a driver
// feature by its name (QuickSet, paper, media, quality, colour, orientation, mode, paper source,
// resolution), by a word of its own (rotation, page order, cutter), the page scaled by a
// percentage or fitted to another paper, and borderless printing.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/ocelctl/Arguments.h"

struct JobSettings {
  // Options chosen (feature id, option name), in the order the driver's model takes them.
  std::vector<std::pair<DWORD, std::string>> choices;
  // Values the user types (feature id, value): a scale in percent.
  std::vector<std::pair<DWORD, LONG>> numbers;
};

class JobSettingsArguments {
 public:
  // The --store word for a job kept under a PIN (print's --pin goes with it).
  static constexpr char kStoreUnderPin[] = "pin";

  // A stored job's PIN as the sheets' PIN box takes it (StoredJobPin), and the rule in words.
  static std::string PinRule();
  static bool IsPin(const std::string& text);

  // The options the settings are given by, for a verb's action.
  static std::vector<Arguments::Option> Options();
  // The settings the arguments name; empty when they are sound, else the usage problem.
  static std::string Parse(const Arguments& args, JobSettings& settings);
};
