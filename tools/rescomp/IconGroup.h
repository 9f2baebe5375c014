// An icon group in the platform's resource layout: one RT_ICON resource per image (a DIB with its
// AND mask) and the RT_GROUP_ICON directory (GRPICONDIR: reserved, type 1, count; then one 14-byte
// GRPICONDIRENTRY per image naming the RT_ICON by id).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/rescomp/ResourceSet.h"

namespace rescomp {

struct IconImageSize {
  int pixels = 0;  // square: width and height
  int bitsPerPixel = 0;
};

inline constexpr uint16_t kTypeIcon = 3;
inline constexpr uint16_t kTypeGroupIcon = 14;

class IconGroup {
 public:
  // Adds the images as RT_ICON ids firstImageId, firstImageId + 1, ... and the group under
  // groupId; false when an id is taken. Placeholder art shows the group id.
  static bool AddTo(ResourceSet& set, uint16_t groupId, uint16_t language, const std::vector<IconImageSize>& images,
                    uint16_t firstImageId, uint32_t tint);
};

}  // namespace rescomp
