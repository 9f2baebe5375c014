// The debug configuration file "DIRORI.cfg": 8-bit text, one "key=value" per LF-ended line.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CDebugConfigFile {
 public:
  // Receives each line's key (text before the first "=") and value (everything after it, a CR
  // included); returns false to stop reading.
  using EntryVisitor = std::function<bool(const std::string& key, const std::string& value)>;

  // Visits the lines with "=" in file order; false when the file cannot be opened. path is
  // UTF-8, Windows style.
  static bool ForEachEntry(const char* path, const EntryVisitor& visit);

  // Decimal integer read as optional white space, an optional sign and the digits up to the first
  // other character; 0 without digits, saturated at the 32-bit limits.
  static LONG ParseInteger(const std::string& text);
};
