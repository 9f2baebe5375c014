// The job input's texts in the UI language of the calling thread, by the ids of JobInputText.h,
// from the string table compiled into the library (jobinput.rsc, English and German).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "JobInputText.h"

class JobInputTexts {
 public:
  // The text with %1 to %9 replaced by the arguments.
  static std::string Text(JobInputText id, std::initializer_list<std::string_view> arguments = {});
};
