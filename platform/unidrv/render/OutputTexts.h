// The render host's texts of a job's output in the UI language of the calling thread, by the ids
// of OutputText.h, from the string table compiled into the library (output.rsc, English and German).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "OutputText.h"

namespace unidrv {

class OutputTexts {
 public:
  // The text with %1 to %9 replaced by the arguments.
  static std::string Text(OutputText id, std::initializer_list<std::string_view> arguments = {});
};

}  // namespace unidrv
