// Reads an INI file the way the platform's profile functions see it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace standin::kernel {

class ProfileReader {
 public:
  // Loads a host file (UTF-16 with BOM, UTF-8 with BOM, else code page 1252); false when the
  // file cannot be read.
  bool Load(const std::string& hostPath);

  std::vector<std::u16string> SectionNames() const;
  // Nothing when the section does not exist.
  std::optional<std::vector<std::u16string>> KeyNames(const std::u16string& section) const;
  // The value with blanks trimmed and one pair of enclosing quotes removed.
  std::optional<std::u16string> Value(const std::u16string& section, const std::u16string& key) const;

 private:
  struct Entry {
    std::u16string key;
    std::u16string value;
  };
  struct Section {
    std::u16string name;
    std::vector<Entry> entries;
  };
  const Section* FindSection(const std::u16string& name) const;

  std::vector<Section> sections_;
};

}  // namespace standin::kernel
