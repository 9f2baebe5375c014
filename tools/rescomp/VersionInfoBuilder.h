// Builds a version resource in the platform's layout: the VS_VERSIONINFO tree of nodes
// {wLength, wValueLength, wType, key, value, children}, each 32-bit aligned, holding the
// VS_FIXEDFILEINFO record, one StringFileInfo table and, when translations are given, the
// VarFileInfo "Translation" list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rescomp {

class VersionInfoBuilder {
 public:
  // Four parts "a.b.c.d" (fewer parts count as 0); false for a malformed text.
  static bool ParseVersion(const std::string& text, uint32_t& mostSignificant, uint32_t& leastSignificant);

  void SetFileVersion(uint32_t ms, uint32_t ls) { m_fileVersion = {ms, ls}; }
  void SetProductVersion(uint32_t ms, uint32_t ls) { m_productVersion = {ms, ls}; }
  void SetFileFlagsMask(uint32_t value) { m_fileFlagsMask = value; }
  void SetFileFlags(uint32_t value) { m_fileFlags = value; }
  void SetFileOS(uint32_t value) { m_fileOS = value; }
  void SetFileType(uint32_t value) { m_fileType = value; }
  void SetFileSubtype(uint32_t value) { m_fileSubtype = value; }
  // Key of the string table, eight hex digits of language and code page ("040904b0").
  void SetStringBlockKey(std::u16string key) { m_stringBlockKey = std::move(key); }
  void AddValue(std::u16string key, std::u16string text) { m_values.emplace_back(std::move(key), std::move(text)); }
  void AddTranslation(uint16_t language, uint16_t codePage) { m_translations.emplace_back(language, codePage); }

  std::vector<uint8_t> Build() const;

 private:
  std::u16string StringBlockKey() const;

  std::pair<uint32_t, uint32_t> m_fileVersion{0, 0};
  std::pair<uint32_t, uint32_t> m_productVersion{0, 0};
  uint32_t m_fileFlagsMask = 0x3F;
  uint32_t m_fileFlags = 0;
  uint32_t m_fileOS = 0x40004;  // VOS_NT_WINDOWS32
  uint32_t m_fileType = 2;      // VFT_DLL
  uint32_t m_fileSubtype = 0;
  std::u16string m_stringBlockKey;
  std::vector<std::pair<std::u16string, std::u16string>> m_values;
  std::vector<std::pair<uint16_t, uint16_t>> m_translations;
};

}  // namespace rescomp
