/*
 * Builds the text in one pass over the format, so percent signs inside an argument are copied as
 * they stand and never expanded.
 */
#include "uiplugin/features/SubstitutedText.h"

#include <windows.h>

std::u16string Substituted(const std::u16string& format, std::initializer_list<std::u16string> arguments) {
  std::u16string text;
  auto next = arguments.begin();
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] == u'%' && at + 1 < format.size() && format[at + 1] == u's') {
      if (next != arguments.end()) text += *next++;
      ++at;
    } else if (format[at] == u'%' && at + 1 < format.size() && format[at + 1] == u'%') {
      text += u'%';
      ++at;
    } else {
      text += format[at];
    }
  }
  // MAX_PATH is 260, so a longer text keeps its first 259 characters.
  if (text.size() >= MAX_PATH) text.resize(MAX_PATH - 1);
  return text;
}
