// The debug configuration file C:\ZLOG\DIRORI.cfg as a list of "key=value" lines that the tool
// edits in place: keys it does not touch keep their lines and order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DebugConfigFile {
 public:
  // The file of the current system root.
  DebugConfigFile();
  explicit DebugConfigFile(std::string hostPath);

  // Reads the file; a missing file is an empty configuration.
  bool Load();
  // Writes the file (creating the ZLOG folder); an empty configuration removes the file.
  bool Save() const;
  // Loads the file of the current system root, lets edit change it and saves it; nullopt, or what
  // failed ("cannot read PATH", "cannot write PATH").
  static std::optional<std::string> Edit(const std::function<void(DebugConfigFile&)>& edit);

  // The last value of a key, as the logger reads it.
  std::optional<std::string> Get(const std::string& key) const;
  // Replaces every line of the key by one line at the place of the first (or at the end).
  void Set(const std::string& key, const std::string& value);
  void Unset(const std::string& key);
  const std::vector<std::string>& Lines() const { return m_lines; }
  const std::string& HostPath() const { return m_hostPath; }

 private:
  static std::optional<std::string> KeyOf(const std::string& line);

  std::string m_hostPath;
  std::vector<std::string> m_lines;
};
