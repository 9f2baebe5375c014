/*
 * Edits a text file of key=value lines through a list held in memory: Load fills it, Get, Set and
 * Unset work on it, and changes reach the disk only through Save. Edit runs that sequence on the
 * current root's file and gives up before editing when loading fails, so a file that could not be
 * read is not overwritten. A line without '=' has no key, so Set and Unset keep it.
 */
#include "tools/ocelctl/DebugConfigFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "standin/Paths.h"
#include "standin/RootGroup.h"
#include "tools/ocelctl/ToolTexts.h"

DebugConfigFile::DebugConfigFile() : DebugConfigFile(standin::HostPath(u"C:\\ZLOG\\DIRORI.cfg")) {}

DebugConfigFile::DebugConfigFile(std::string hostPath) : m_hostPath(std::move(hostPath)) {}

// The key is the untrimmed text before the first '=': "a=b=c" gives "a", and "=x" gives an empty
// key.
std::optional<std::string> DebugConfigFile::KeyOf(const std::string& line) {
  auto eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return line.substr(0, eq);
}

bool DebugConfigFile::Load() {
  m_lines.clear();
  std::ifstream in(m_hostPath, std::ios::binary);
  if (!in) return !std::filesystem::exists(m_hostPath);
  for (std::string line; std::getline(in, line);) m_lines.push_back(line);
  return true;
}

bool DebugConfigFile::Save() const {
  std::error_code ec;
  if (m_lines.empty()) {
    // Removing a file that is already absent sets no error, so saving an empty configuration twice
    // succeeds.
    std::filesystem::remove(m_hostPath, ec);
    return !ec;
  }
  const std::string folder = std::filesystem::path(m_hostPath).parent_path().string();
  std::filesystem::create_directories(folder, ec);
  standin::ShareWithRootGroup(folder);
  // Written whole beside the file and renamed over it, so that a write the disk refuses leaves the
  // configuration that was there; then read back, as only what can be read is a configuration.
  const std::string written = m_hostPath + ".new-" + std::to_string(getpid());
  std::ofstream out(written, std::ios::binary | std::ios::trunc);
  for (const auto& line : m_lines) out << line << '\n';
  // Closing flushes the buffer, so a late write error shows in the stream's state before the test
  // that guards the rename.
  out.close();
  standin::ShareWithRootGroup(written);
  if (!out || std::rename(written.c_str(), m_hostPath.c_str()) != 0) {
    std::filesystem::remove(written, ec);
    return false;
  }
  // The rename is done by now: false from here means the new file is in place but does not read
  // back as the lines held.
  DebugConfigFile readBack(m_hostPath);
  return readBack.Load() && readBack.m_lines == m_lines;
}

std::optional<std::string> DebugConfigFile::Edit(const std::function<void(DebugConfigFile&)>& edit) {
  DebugConfigFile config;
  if (!config.Load()) return ToolTexts::Text(ToolText::FileNotRead, {config.HostPath()});
  edit(config);
  if (!config.Save()) return ToolTexts::Text(ToolText::FileNotWritten, {config.HostPath()});
  return std::nullopt;
}

std::optional<std::string> DebugConfigFile::Get(const std::string& key) const {
  std::optional<std::string> value;
  for (const auto& line : m_lines)
    if (KeyOf(line) == key) value = line.substr(key.size() + 1);
  return value;
}

void DebugConfigFile::Set(const std::string& key, const std::string& value) {
  std::vector<std::string> kept;
  bool placed = false;
  for (const auto& line : m_lines) {
    if (KeyOf(line) != key) {
      kept.push_back(line);
    } else if (!placed) {
      // Later lines of the key match neither branch and drop out: a=1, b=2, a=3 with a set to 5
      // becomes a=5, b=2.
      kept.push_back(key + "=" + value);
      placed = true;
    }
  }
  if (!placed) kept.push_back(key + "=" + value);
  m_lines = std::move(kept);
}

void DebugConfigFile::Unset(const std::string& key) {
  std::erase_if(m_lines, [&](const std::string& line) { return KeyOf(line) == key; });
}
