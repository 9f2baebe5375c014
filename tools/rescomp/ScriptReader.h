// Reads a resource script of our own line format into a resource set.
//
//   # a comment; blank lines are ignored; texts are "double quoted" UTF-8 with \" \\ \n \t escapes
//   LANGUAGE 1033                      language of the statements that follow (default 1033)
//   STRING 3073 "Rotated"              one string-table text
//   FILE 10 SAMPLE "data.bin"          raw resource: type and name each a number or a NAME,
//                                      bytes from a file beside the script
//   INCLUDE "other.rsc"                the statements of another script (beside this one); its
//                                      strings join this module's string tables
//   VERSION                            the module's version resource (name 1), up to END:
//     FILEVERSION 1.2.3.4              also PRODUCTVERSION, FILEFLAGSMASK, FILEFLAGS, FILEOS,
//                                      FILETYPE, FILESUBTYPE (numbers, 0x for hex)
//     VALUE "FileVersion" "1.2.3.4"    one text of the string table
//     TRANSLATION 1033 1252            one entry of the translation list (optional)
//     STRINGBLOCK "040904e4"           key of the string table (default: the first translation)
//   END
//
// Further kinds (dialog templates, bitmaps, icons) are new statements that add their resource in
// the platform's format to the same set.
#pragma once

#include <string>
#include <vector>

#include "tools/rescomp/ResourceSet.h"
#include "tools/rescomp/StringTableBuilder.h"

namespace rescomp {

class ScriptReader {
 public:
  explicit ScriptReader(std::string scriptPath);
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // Reads the whole script; false with Error() set at the first fault.
  bool Read(ResourceSet& set);
  const std::string& Error() const { return m_error; }
  // Files the script pulled in (for the build's dependency list).
  const std::vector<std::string>& Inputs() const { return m_inputs; }

 private:
  // An included script's reader: it adds to its includer's string tables.
  ScriptReader(std::string scriptPath, StringTableBuilder* strings, int depth);
  bool ReadStatements(ResourceSet& set);
  bool Statement(std::vector<std::string>& tokens, std::vector<bool>& quoted, ResourceSet& set);
  bool Include(const std::string& path, ResourceSet& set);
  bool ReadVersion(ResourceSet& set);
  bool Fail(const std::string& message);
  bool Number(const std::string& token, uint32_t maximum, uint32_t& value);
  bool Id(const std::string& token, bool quoted, ResourceId& id);
  bool Text(const std::string& token, std::u16string& text);
  bool NextLine(std::vector<std::string>& tokens, std::vector<bool>& quoted);

  std::string m_scriptPath;
  std::vector<std::string> m_lines;
  size_t m_lineIndex = 0;
  uint16_t m_language = 1033;
  StringTableBuilder m_ownStrings;
  StringTableBuilder* m_strings;
  int m_depth = 0;
  std::string m_error;
  std::vector<std::string> m_inputs;
};

}  // namespace rescomp
