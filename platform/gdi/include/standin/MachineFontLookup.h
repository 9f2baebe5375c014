// The machine's fonts as fontconfig finds them: the file of the font closest to a family and, when
// asked, a weight and slant. The machine's font configuration is loaded by the process's first
// lookup and kept until the process ends: loading it reads every configuration file and font cache
// of the machine, far more than a lookup costs. Not a platform API.
#pragma once

#include <optional>
#include <string>

struct _FcConfig;

namespace standin {

class MachineFontLookup {
 public:
  struct Style {
    bool bold = false;
    bool italic = false;
  };
  // A font file and the face in it; an empty file when the machine has no font for the family.
  struct FontFile {
    std::string path;
    int faceIndex = 0;
  };

  MachineFontLookup();

  // Whether the machine's font configuration could be loaded.
  bool Loaded() const { return m_config != nullptr; }
  // The machine's font of that family (UTF-8) and style, or the one it has in its place.
  FontFile Closest(const std::string& family, const std::optional<Style>& style = std::nullopt) const;

 private:
  _FcConfig* m_config;  // the process's, not owned
};

}  // namespace standin
