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
//   MANIFEST 2 "app.manifest"          a manifest resource (type 24) from a file beside the script
//   BITMAP 108 131 108 24 [TINT 0xRRGGBB]   placeholder bitmap: width, height, bits per pixel; the
//                                      picture is the tint with the id drawn as digits
//   BITMAP 192 48 48 24 DRAW support   a picture drawn from shapes (DrawnPicture.h names them),
//                                      24 bits per pixel, or 8 for its greys
//   ICON 48 [TINT 0xRRGGBB] 48/4 32/8 ...   icon group 48 of square placeholder images, each
//                                      pixels/bits per pixel; images take RT_ICON ids 1, 2, ...
//                                      in script order
//   DIALOG 101                         an extended dialog template, up to END:
//     SIZE 401 354                     width and height in dialog units (also POSITION x y)
//     STYLE 0x80C800C0                 also EXSTYLE, HELP (numbers)
//     TITLE "Paper"                    caption (none when absent)
//     FONT 8 "MS Shell Dlg 2"          point size and typeface (needed with DS_SETFONT)
//     CONTROL 1676 Static [STYLE n] [EXSTYLE n] [HELP n] [TEXT "t"] [AT x y cx cy]
//                                      one control in template order; the class is Button, CheckBox,
//                                      RadioButton, Edit, Static, ListBox, ScrollBar, ComboBox, TrackBar, UpDown or
//                                      TreeView (ControlClasses.h gives the styles without STYLE);
//                                      controls without AT are laid out in a grid
//   END
#pragma once

#include <string>
#include <vector>

#include "tools/rescomp/DialogTemplate.h"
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
  bool ReadDialog(const std::vector<std::string>& header, ResourceSet& set);
  bool DialogControlLine(const std::vector<std::string>& tokens, const std::vector<bool>& quoted,
                         DialogControl& control);
  bool Bitmap(const std::vector<std::string>& tokens, ResourceSet& set);
  bool Icon(const std::vector<std::string>& tokens, ResourceSet& set);
  bool AddResource(uint16_t type, uint16_t name, std::vector<uint8_t> data, ResourceSet& set);
  bool Short(const std::string& token, int16_t& value);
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
  uint16_t m_nextIconImage = 1;
  std::string m_error;
  std::vector<std::string> m_inputs;
};

}  // namespace rescomp
