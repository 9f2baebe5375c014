// The XML reader's texts in the UI language of the calling thread, by the ids of XmlReaderText.h,
// from the string table compiled into the library (xmlreader.rsc, English and German).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "XmlReaderText.h"

class XmlReaderTexts {
 public:
  // The text with %1 to %9 replaced by the arguments.
  static std::string Text(XmlReaderText id, std::initializer_list<std::string_view> arguments = {});
};
