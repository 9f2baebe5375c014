/*
 * Turns a line-based resource script into entries of a ResourceSet. Read loads the file as lines,
 * then takes them one at a time through NextLine and Tokenize and lets Statement pick the handler
 * by the first word. The block handlers for VERSION and DIALOG pull further lines through the same
 * m_lineIndex up to END, so the main loop resumes right after the block. Strings gather in one
 * shared StringTableBuilder and reach the set only after the last line. The first fault stops the
 * reading, and resources added before it stay in the set.
 */
#include "tools/rescomp/ScriptReader.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/rescomp/ControlClasses.h"
#include "tools/rescomp/DrawnPicture.h"
#include "tools/rescomp/IconGroup.h"
#include "tools/rescomp/PlaceholderPicture.h"
#include "tools/rescomp/VersionInfoBuilder.h"

namespace rescomp {

namespace {

// Splits a line into words and quoted texts; false for an unterminated quote or a bad escape.
bool Tokenize(const std::string& line, std::vector<std::string>& tokens, std::vector<bool>& quoted) {
  // The two lists stay parallel: quoted[n] tells whether tokens[n] came from a quoted text, which
  // callers need to tell a number or bare word from literal text.
  tokens.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A # starts a comment only where a new token could begin; inside a word such as a#b, or
      // inside quotes, it is ordinary text.
      break;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash at the very end of the line has nothing to escape.
          if (i >= line.size()) return false;
          const char e = line[i++];
          switch (e) {
            case 'n':
              d = '\n';
              break;
            case 't':
              d = '\t';
              break;
            case '"':
              d = '"';
              break;
            case '\\':
              d = '\\';
              break;
            default:
              return false;
          }
        }
        text.push_back(d);
      }
      if (!closed) return false;
      // An empty pair of quotes still yields a token, so a line can carry an empty text.
      tokens.push_back(text);
      quoted.push_back(true);
    } else {
      // A quote also ends a word, so ab"cd" gives the word ab followed by the text cd.
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') ++i;
      tokens.push_back(line.substr(start, i - start));
      quoted.push_back(false);
    }
  }
  return true;
}

constexpr uint16_t kTypeBitmap = 2;
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeManifest = 24;
// Bounds each side of a BITMAP, which keeps the largest one, 1024 x 1024 at 32 bits, to 4 MiB of
// pixels.
constexpr int kLargestPicture = 1024;

// Light tints for placeholder art, chosen by resource id when the script names none.
constexpr uint32_t kTints[] = {0xCFE2F3, 0xD9EAD3, 0xFFF2CC, 0xF4CCCC, 0xD9D2E9, 0xFCE5CD, 0xD0E0E3, 0xEAD1DC};

// The table wraps round by id, so a given id gets the same tint in each run: 108 % 8 is 4, which
// picks 0xD9D2E9.
uint32_t DefaultTint(uint32_t id) { return kTints[id % (sizeof kTints / sizeof kTints[0])]; }

}  // namespace

// The outermost script has depth 0 and a reader at depth 8 may include nothing more, so scripts
// that include each other in a circle end in an error instead of endless recursion.
constexpr int kDeepestInclude = 8;

// m_strings points into this very object, so a copied reader would go on adding to the tables of
// the one it was copied from.
ScriptReader::ScriptReader(std::string scriptPath) : m_scriptPath(std::move(scriptPath)), m_strings(&m_ownStrings) {}

// m_strings is borrowed from the includer and must outlive this reader; m_ownStrings stays empty
// here.
ScriptReader::ScriptReader(std::string scriptPath, StringTableBuilder* strings, int depth)
    : m_scriptPath(std::move(scriptPath)), m_strings(strings), m_depth(depth) {}

// Returns false so that callers can write return Fail(...). A later call replaces the message,
// which is how a statement's usage text takes the place of the one Number left. NextLine has
// already moved m_lineIndex past the current line, so it serves as the line number counted from 1;
// it is 0 when the script could not be opened.
bool ScriptReader::Fail(const std::string& message) {
  m_error = m_scriptPath + ":" + std::to_string(m_lineIndex) + ": " + message;
  return false;
}

// Returns true with empty tokens at the end of the script and false only for a line that cannot be
// split, so callers must test both. Blank and comment lines are passed over here.
bool ScriptReader::NextLine(std::vector<std::string>& tokens, std::vector<bool>& quoted) {
  while (m_lineIndex < m_lines.size()) {
    const std::string& line = m_lines[m_lineIndex++];
    if (!Tokenize(line, tokens, quoted)) return Fail("unterminated text or unknown escape");
    if (!tokens.empty()) return true;
  }
  tokens.clear();
  return true;
}

// Base 0 lets strtoull take 0x as hex and a leading 0 as octal, so 010 is 8. A failed call leaves
// value as it was.
bool ScriptReader::Number(const std::string& token, uint32_t maximum, uint32_t& value) {
  if (token.empty()) return Fail("number expected");
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = std::strtoull(token.c_str(), &end, 0);
  if (end == token.c_str() || errno == ERANGE) return Fail("number expected: " + token);
  const size_t used = static_cast<size_t>(end - token.c_str());
  // Trailing characters, as in 12ab, are caught by the length test. The minus sign needs a test of
  // its own because strtoull negates in unsigned arithmetic: -18446744073709551615 would come back
  // as 1.
  if (used != token.size() || token[0] == '-' || parsed > maximum) return Fail("number out of range: " + token);
  value = static_cast<uint32_t>(parsed);
  return true;
}

bool ScriptReader::Short(const std::string& token, int16_t& value) {
  uint32_t number = 0;
  // The limit is the largest int16_t, so the cast below keeps the value.
  if (!Number(token, 0x7FFF, number)) return false;
  value = static_cast<int16_t>(number);
  return true;
}

bool ScriptReader::Text(const std::string& token, std::u16string& text) {
  if (!Utf8ToUtf16(token, text)) return Fail("text is not UTF-8");
  return true;
}

bool ScriptReader::Id(const std::string& token, bool quoted, ResourceId& id) {
  // An unquoted token that starts with a digit must be a number in full, so 2ND is an error, while
  // "2" in quotes is a name.
  if (!quoted && !token.empty() && token[0] >= '0' && token[0] <= '9') {
    uint32_t number = 0;
    if (!Number(token, 0xFFFF, number)) return false;
    if (number == 0) return Fail("resource ids start at 1");
    id = ResourceId::Number(static_cast<uint16_t>(number));
    return true;
  }
  std::u16string name;
  if (!Text(token, name)) return false;
  if (name.empty()) return Fail("empty resource name");
  id = ResourceId::Name(name);
  return true;
}

// Only the outermost reader comes through here. Included ones run ReadStatements alone, so the
// shared string tables are emitted once, after all the scripts have been read.
bool ScriptReader::Read(ResourceSet& set) {
  if (!ReadStatements(set)) return false;
  m_strings->EmitInto(set);
  return true;
}

bool ScriptReader::Include(const std::string& path, ResourceSet& set) {
  if (m_depth >= kDeepestInclude) return Fail("scripts include each other too deeply");
  // The path is taken from the folder of the including script, not from the working directory, so
  // nested includes each resolve beside their own script.
  const std::string included = (std::filesystem::path(m_scriptPath).parent_path() / path).string();
  // The new reader shares the string tables but starts with its own line count and with language
  // 1033. A LANGUAGE inside it has no effect on the lines after the INCLUDE.
  ScriptReader reader(included, m_strings, m_depth + 1);
  if (!reader.ReadStatements(set)) {
    // The inner message already names the included file and its line, so it is passed on without
    // Fail, which would put this script's position in front.
    m_error = reader.Error();
    return false;
  }
  m_inputs.push_back(included);
  m_inputs.insert(m_inputs.end(), reader.Inputs().begin(), reader.Inputs().end());
  return true;
}

bool ScriptReader::ReadStatements(ResourceSet& set) {
  std::ifstream in(m_scriptPath);
  if (!in) return Fail("cannot open the script");
  for (std::string line; std::getline(in, line);) m_lines.push_back(line);

  std::vector<std::string> tokens;
  std::vector<bool> quoted;
  while (true) {
    if (!NextLine(tokens, quoted)) return false;
    if (tokens.empty()) break;
    if (!Statement(tokens, quoted, set)) return false;
  }
  return true;
}

bool ScriptReader::Statement(std::vector<std::string>& tokens, std::vector<bool>& quoted, ResourceSet& set) {
  // This refers into tokens, so the tokens must stay unchanged while it is in use; the block
  // handlers read their lines into vectors of their own.
  const std::string& keyword = tokens[0];
  if (keyword == "LANGUAGE") {
    uint32_t language = 0;
    if (tokens.size() != 2 || !Number(tokens[1], 0xFFFF, language)) return Fail("LANGUAGE <id>");
    m_language = static_cast<uint16_t>(language);
    return true;
  }
  if (keyword == "STRING") {
    uint32_t id = 0;
    std::u16string text;
    if (tokens.size() != 3 || !quoted[2]) return Fail("STRING <id> \"text\"");
    if (!Number(tokens[1], 0xFFFF, id) || !Text(tokens[2], text)) return false;
    if (!m_strings->Add(m_language, static_cast<uint16_t>(id), std::move(text))) return Fail("string id given twice");
    return true;
  }
  if (keyword == "FILE") {
    if (tokens.size() != 4 || !quoted[3]) return Fail("FILE <type> <name> \"path\"");
    Resource resource;
    if (!Id(tokens[1], quoted[1], resource.type) || !Id(tokens[2], quoted[2], resource.name)) return false;
    const std::filesystem::path path = std::filesystem::path(m_scriptPath).parent_path() / tokens[3];
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail("cannot read " + path.string());
    resource.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The list holds what a script pulls in; the path of the outermost script itself is not added.
    m_inputs.push_back(path.string());
    resource.language = m_language;
    if (!set.Add(std::move(resource))) return Fail("resource given twice");
    return true;
  }
  if (keyword == "INCLUDE") {
    if (tokens.size() != 2 || !quoted[1]) return Fail("INCLUDE \"path\"");
    return Include(tokens[1], set);
  }
  if (keyword == "VERSION") {
    if (tokens.size() != 1) return Fail("VERSION stands alone on its line");
    return ReadVersion(set);
  }
  if (keyword == "MANIFEST") {
    if (tokens.size() != 3 || !quoted[2]) return Fail("MANIFEST <id> \"path\"");
    // The line is rewritten as a FILE statement and run again: MANIFEST 2 "app.manifest" becomes
    // FILE 24 2 "app.manifest". The quoted flag of the id goes along, so a quoted id stays a name.
    std::vector<std::string> file = {"FILE", std::to_string(kTypeManifest), tokens[1], tokens[2]};
    std::vector<bool> fileQuoted = {false, false, quoted[1], true};
    return Statement(file, fileQuoted, set);
  }
  if (keyword == "BITMAP") return Bitmap(tokens, set);
  if (keyword == "ICON") return Icon(tokens, set);
  if (keyword == "DIALOG") return ReadDialog(tokens, set);
  return Fail("unknown statement " + keyword);
}

// Serves numbered resources only and stamps them with the language in force at this point of the
// script.
bool ScriptReader::AddResource(uint16_t type, uint16_t name, std::vector<uint8_t> data, ResourceSet& set) {
  Resource resource;
  resource.type = ResourceId::Number(type);
  resource.name = ResourceId::Number(name);
  resource.language = m_language;
  resource.data = std::move(data);
  if (!set.Add(std::move(resource))) return Fail("resource given twice");
  return true;
}

bool ScriptReader::Bitmap(const std::vector<std::string>& tokens, ResourceSet& set) {
  uint32_t id = 0, width = 0, height = 0, depth = 0, tint = 0;
  const bool drawn = tokens.size() == 7 && tokens[5] == "DRAW";
  if (tokens.size() != 5 && !(tokens.size() == 7 && tokens[5] == "TINT") && !drawn) {
    return Fail("BITMAP <id> <width> <height> <bits per pixel> [TINT 0xRRGGBB | DRAW name]");
  }
  if (!Number(tokens[1], 0xFFFF, id) || !Number(tokens[2], kLargestPicture, width) ||
      !Number(tokens[3], kLargestPicture, height) || !Number(tokens[4], 32, depth)) {
    return false;
  }
  if (id == 0 || width == 0 || height == 0) return Fail("bitmap id and size start at 1");
  if (!PlaceholderPicture::SupportedDepth(static_cast<int>(depth)))
    return Fail("bits per pixel: 1, 4, 8, 16, 24 or 32");
  if (drawn) {
    // Drawn pictures take fewer depths than placeholders, so the depth is tested a second time.
    if (!DrawnPicture::DrawnDepth(static_cast<int>(depth))) {
      return Fail("a drawn picture has 24 bits per pixel (in colour) or 8 (in grey)");
    }
    if (!DrawnPicture::Known(tokens[6])) return Fail("no picture is drawn by that name");
    const DrawnPicture picture(static_cast<int>(width), static_cast<int>(height), tokens[6]);
    return AddResource(kTypeBitmap, static_cast<uint16_t>(id), picture.Bitmap(static_cast<int>(depth)), set);
  }
  // DRAW has returned by now, so seven tokens can only mean TINT, and the default holds when there
  // are five.
  tint = DefaultTint(id);
  if (tokens.size() == 7 && !Number(tokens[6], 0xFFFFFF, tint)) return false;
  const PlaceholderPicture picture(static_cast<int>(width), static_cast<int>(height), tint, id);
  return AddResource(kTypeBitmap, static_cast<uint16_t>(id), picture.Bitmap(static_cast<int>(depth)), set);
}

bool ScriptReader::Icon(const std::vector<std::string>& tokens, ResourceSet& set) {
  uint32_t id = 0;
  if (tokens.size() < 3 || !Number(tokens[1], 0xFFFF, id) || id == 0) {
    return Fail("ICON <group id> [TINT 0xRRGGBB] <pixels>/<bits per pixel> ...");
  }
  uint32_t tint = DefaultTint(id);
  size_t next = 2;
  if (tokens[next] == "TINT") {
    // Five tokens are the least with TINT: keyword, id, TINT, colour and one image.
    if (tokens.size() < 5 || !Number(tokens[next + 1], 0xFFFFFF, tint)) return Fail("TINT 0xRRGGBB");
    next += 2;
  }
  std::vector<IconImageSize> images;
  for (; next < tokens.size(); ++next) {
    // 48/4 splits into 48 pixels a side and 4 bits per pixel. A missing half, as in 48/, leaves an
    // empty token that Number refuses.
    const size_t slash = tokens[next].find('/');
    uint32_t pixels = 0, depth = 0;
    if (slash == std::string::npos || !Number(tokens[next].substr(0, slash), 256, pixels) ||
        !Number(tokens[next].substr(slash + 1), 32, depth) || pixels == 0 ||
        !PlaceholderPicture::SupportedDepth(static_cast<int>(depth))) {
      return Fail("icon image <pixels>/<bits per pixel>: " + tokens[next]);
    }
    images.push_back({static_cast<int>(pixels), static_cast<int>(depth)});
  }
  if (images.empty()) return Fail("an icon group needs an image");
  if (m_nextIconImage + images.size() > 0x10000) return Fail("too many icon images");
  if (!IconGroup::AddTo(set, static_cast<uint16_t>(id), m_language, images, m_nextIconImage, tint)) {
    return Fail("icon group or image given twice");
  }
  // Moves on only after the group went in, so image numbers run on across the groups of this
  // script: two images starting at 1 leave 3 for the next group.
  m_nextIconImage = static_cast<uint16_t>(m_nextIconImage + images.size());
  return true;
}

// Fills in the defaults of the class first, then lets the optional fields override them in
// whatever order they come; a repeated field keeps its last value.
bool ScriptReader::DialogControlLine(const std::vector<std::string>& tokens, const std::vector<bool>& quoted,
                                     DialogControl& control) {
  if (tokens.size() < 3) return Fail("CONTROL <id> <class> [STYLE n] [EXSTYLE n] [HELP n] [TEXT \"t\"] [AT x y cx cy]");
  if (!Number(tokens[1], 0xFFFFFFFFu, control.id)) return false;
  const ControlClass* kind = FindControlClass(tokens[2]);
  if (kind == nullptr) return Fail("unknown control class " + tokens[2]);
  control.classAtom = kind->atom;
  control.className = kind->className != nullptr ? kind->className : u"";
  // A STYLE field replaces this default as a whole and is not combined with it, so a script that
  // gives one must include each bit it wants.
  control.style = kind->defaultStyle;
  for (size_t i = 3; i < tokens.size();) {
    const std::string& field = tokens[i];
    const size_t values = field == "AT" ? 4 : 1;
    // The last value sits at i + values: an AT at index 3 uses the tokens up to index 7, so the
    // line needs at least 8.
    if (i + values >= tokens.size()) return Fail(field + " needs a value");
    if (field == "STYLE" || field == "EXSTYLE" || field == "HELP") {
      uint32_t& target = field == "STYLE" ? control.style : field == "EXSTYLE" ? control.exStyle : control.helpId;
      if (!Number(tokens[i + 1], 0xFFFFFFFFu, target)) return false;
    } else if (field == "TEXT") {
      // The text must be quoted, so a forgotten value cannot swallow the next field name as its
      // text.
      if (!quoted[i + 1] || !Text(tokens[i + 1], control.text)) return Fail("TEXT \"text\"");
    } else if (field == "AT") {
      if (!Short(tokens[i + 1], control.x) || !Short(tokens[i + 2], control.y) || !Short(tokens[i + 3], control.cx) ||
          !Short(tokens[i + 4], control.cy)) {
        return false;
      }
      // Tells a control put at 0 0 on purpose from one without AT, whose coordinates alone would
      // not show the difference.
      control.placed = true;
    } else {
      return Fail("unknown CONTROL field " + field);
    }
    i += values + 1;
  }
  return true;
}

// Collects the block in a DialogTemplate and checks it as a whole only after END, since SIZE,
// STYLE and FONT may come in any order.
bool ScriptReader::ReadDialog(const std::vector<std::string>& header, ResourceSet& set) {
  uint32_t id = 0;
  if (header.size() != 2 || !Number(header[1], 0xFFFF, id) || id == 0) return Fail("DIALOG <id>");
  DialogTemplate dialog;
  bool sized = false;
  std::vector<std::string> tokens;
  std::vector<bool> quoted;
  while (true) {
    if (!NextLine(tokens, quoted)) return false;
    if (tokens.empty()) return Fail("DIALOG without END");
    const std::string& keyword = tokens[0];
    if (keyword == "END") break;
    if (keyword == "SIZE" || keyword == "POSITION") {
      int16_t& first = keyword == "SIZE" ? dialog.cx : dialog.x;
      int16_t& second = keyword == "SIZE" ? dialog.cy : dialog.y;
      if (tokens.size() != 3 || !Short(tokens[1], first) || !Short(tokens[2], second))
        return Fail(keyword + " <x> <y>");
      // Stays true once a SIZE was seen; a POSITION alone does not meet the check after END.
      sized = sized || keyword == "SIZE";
    } else if (keyword == "STYLE" || keyword == "EXSTYLE" || keyword == "HELP") {
      uint32_t& target = keyword == "STYLE" ? dialog.style : keyword == "EXSTYLE" ? dialog.exStyle : dialog.helpId;
      if (tokens.size() != 2 || !Number(tokens[1], 0xFFFFFFFFu, target)) return Fail(keyword + " <number>");
    } else if (keyword == "TITLE") {
      if (tokens.size() != 2 || !quoted[1] || !Text(tokens[1], dialog.title)) return Fail("TITLE \"text\"");
    } else if (keyword == "FONT") {
      uint32_t points = 0;
      if (tokens.size() != 3 || !quoted[2] || !Number(tokens[1], 0xFFFF, points) || !Text(tokens[2], dialog.typeface)) {
        return Fail("FONT <points> \"typeface\"");
      }
      dialog.pointSize = static_cast<uint16_t>(points);
      dialog.hasFont = true;
    } else if (keyword == "CONTROL") {
      // The extended template holds its number of controls in 16 bits, so 0xFFFF is the most it
      // can state.
      if (dialog.controls.size() == 0xFFFF) return Fail("too many controls");
      DialogControl control;
      if (!DialogControlLine(tokens, quoted, control)) return false;
      dialog.controls.push_back(std::move(control));
    } else {
      return Fail("unknown DIALOG statement " + keyword);
    }
  }
  if (!sized) return Fail("DIALOG without SIZE");
  // DS_SETFONT tells whoever loads the template that font fields follow the title, so the style
  // bit and the font must agree. A style of 0x80C800C0 contains the bit, 0x40, and therefore needs
  // a FONT line.
  if (((dialog.style & kDialogStyleSetFont) != 0) != dialog.hasFont) {
    return Fail("FONT goes with the DS_SETFONT style, and only with it");
  }
  // Runs before Build, because the positions it settles are part of the encoded template.
  DialogTemplateBuilder::LayOutGrid(dialog);
  return AddResource(kTypeDialog, static_cast<uint16_t>(id), DialogTemplateBuilder::Build(dialog), set);
}

// Passes each line to the builder and adds a single resource after END, so a fault inside the
// block leaves no version resource in the set.
bool ScriptReader::ReadVersion(ResourceSet& set) {
  VersionInfoBuilder version;
  std::vector<std::string> tokens;
  std::vector<bool> quoted;
  while (true) {
    if (!NextLine(tokens, quoted)) return false;
    if (tokens.empty()) return Fail("VERSION without END");
    const std::string& keyword = tokens[0];
    if (keyword == "END") break;
    uint32_t ms = 0, ls = 0, number = 0, second = 0;
    if (keyword == "FILEVERSION" || keyword == "PRODUCTVERSION") {
      if (tokens.size() != 2 || !VersionInfoBuilder::ParseVersion(tokens[1], ms, ls)) return Fail(keyword + " a.b.c.d");
      keyword == "FILEVERSION" ? version.SetFileVersion(ms, ls) : version.SetProductVersion(ms, ls);
    } else if (keyword == "FILEFLAGSMASK" || keyword == "FILEFLAGS" || keyword == "FILEOS" || keyword == "FILETYPE" ||
               keyword == "FILESUBTYPE") {
      if (tokens.size() != 2 || !Number(tokens[1], 0xFFFFFFFFu, number)) return Fail(keyword + " <number>");
      if (keyword == "FILEFLAGSMASK") version.SetFileFlagsMask(number);
      if (keyword == "FILEFLAGS") version.SetFileFlags(number);
      if (keyword == "FILEOS") version.SetFileOS(number);
      if (keyword == "FILETYPE") version.SetFileType(number);
      if (keyword == "FILESUBTYPE") version.SetFileSubtype(number);
    } else if (keyword == "VALUE") {
      std::u16string key, text;
      if (tokens.size() != 3 || !quoted[1] || !quoted[2]) return Fail("VALUE \"key\" \"text\"");
      if (!Text(tokens[1], key) || !Text(tokens[2], text)) return false;
      version.AddValue(std::move(key), std::move(text));
    } else if (keyword == "TRANSLATION") {
      if (tokens.size() != 3 || !Number(tokens[1], 0xFFFF, number) || !Number(tokens[2], 0xFFFF, second)) {
        return Fail("TRANSLATION <language> <code page>");
      }
      version.AddTranslation(static_cast<uint16_t>(number), static_cast<uint16_t>(second));
    } else if (keyword == "STRINGBLOCK") {
      std::u16string key;
      // The key is eight characters: 040904e4 reads as 0x0409, language 1033, then 0x04E4, code
      // page 1252. The length is counted in UTF-8 bytes, before the conversion.
      if (tokens.size() != 2 || !quoted[1] || tokens[1].size() != 8 || !Text(tokens[1], key)) {
        return Fail("STRINGBLOCK \"llllcccc\"");
      }
      version.SetStringBlockKey(std::move(key));
    } else {
      return Fail("unknown VERSION statement " + keyword);
    }
  }
  Resource resource;
  resource.type = ResourceId::Number(kTypeVersion);
  // The name is fixed at 1, so a second VERSION is accepted only under another LANGUAGE.
  resource.name = ResourceId::Number(1);
  resource.language = m_language;
  resource.data = version.Build();
  if (!set.Add(std::move(resource))) return Fail("VERSION given twice for one language");
  return true;
}

}  // namespace rescomp
