// The machine's fonts as fontconfig finds them: the file of the font closest to a family and, when
// asked, a weight and slant. The machine's font configuration is loaded as the lookup is made and
// released with it. Not a platform API.
#pragma once

#include <memory>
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
  ~MachineFontLookup();
  MachineFontLookup(const MachineFontLookup&) = delete;
  MachineFontLookup& operator=(const MachineFontLookup&) = delete;

  // Whether the machine's font configuration could be loaded.
  bool Loaded() const { return m_config != nullptr; }
  // The machine's font of that family (UTF-8) and style, or the one it has in its place.
  FontFile Closest(const std::string& family, const std::optional<Style>& style = std::nullopt) const;

 private:
  struct ConfigRelease {
    void operator()(_FcConfig* config) const;
  };
  std::unique_ptr<_FcConfig, ConfigRelease> m_config;
};

}  // namespace standin
