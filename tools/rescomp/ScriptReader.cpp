#include "tools/rescomp/ScriptReader.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/rescomp/VersionInfoBuilder.h"

namespace rescomp {

namespace {

// Splits a line into words and quoted texts; false for an unterminated quote or a bad escape.
bool Tokenize(const std::string& line, std::vector<std::string>& tokens, std::vector<bool>& quoted) {
  tokens.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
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
      tokens.push_back(text);
      quoted.push_back(true);
    } else {
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') ++i;
      tokens.push_back(line.substr(start, i - start));
      quoted.push_back(false);
    }
  }
  return true;
}

}  // namespace

constexpr int kDeepestInclude = 8;

ScriptReader::ScriptReader(std::string scriptPath) : m_scriptPath(std::move(scriptPath)), m_strings(&m_ownStrings) {}

ScriptReader::ScriptReader(std::string scriptPath, StringTableBuilder* strings, int depth)
    : m_scriptPath(std::move(scriptPath)), m_strings(strings), m_depth(depth) {}

bool ScriptReader::Fail(const std::string& message) {
  m_error = m_scriptPath + ":" + std::to_string(m_lineIndex) + ": " + message;
  return false;
}

bool ScriptReader::NextLine(std::vector<std::string>& tokens, std::vector<bool>& quoted) {
  while (m_lineIndex < m_lines.size()) {
    const std::string& line = m_lines[m_lineIndex++];
    if (!Tokenize(line, tokens, quoted)) return Fail("unterminated text or unknown escape");
    if (!tokens.empty()) return true;
  }
  tokens.clear();
  return true;
}

bool ScriptReader::Number(const std::string& token, uint32_t maximum, uint32_t& value) {
  if (token.empty()) return Fail("number expected");
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = std::strtoull(token.c_str(), &end, 0);
  if (end == token.c_str() || errno == ERANGE) return Fail("number expected: " + token);
  const size_t used = static_cast<size_t>(end - token.c_str());
  if (used != token.size() || token[0] == '-' || parsed > maximum) return Fail("number out of range: " + token);
  value = static_cast<uint32_t>(parsed);
  return true;
}

bool ScriptReader::Text(const std::string& token, std::u16string& text) {
  if (!Utf8ToUtf16(token, text)) return Fail("text is not UTF-8");
  return true;
}

bool ScriptReader::Id(const std::string& token, bool quoted, ResourceId& id) {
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

bool ScriptReader::Read(ResourceSet& set) {
  if (!ReadStatements(set)) return false;
  m_strings->EmitInto(set);
  return true;
}

bool ScriptReader::Include(const std::string& path, ResourceSet& set) {
  if (m_depth >= kDeepestInclude) return Fail("scripts include each other too deeply");
  const std::string included = (std::filesystem::path(m_scriptPath).parent_path() / path).string();
  ScriptReader reader(included, m_strings, m_depth + 1);
  if (!reader.ReadStatements(set)) {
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
  return Fail("unknown statement " + keyword);
}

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
  resource.name = ResourceId::Number(1);
  resource.language = m_language;
  resource.data = version.Build();
  if (!set.Add(std::move(resource))) return Fail("VERSION given twice for one language");
  return true;
}

}  // namespace rescomp
