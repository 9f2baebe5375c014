/*
 * Builds an icon's resources and puts them into a caller's set. A single pass draws and adds each
 * image while writing its directory entry, so the entry's size and id come from the image just
 * made. The group goes in last, once its directory is full.
 */
#include "tools/rescomp/IconGroup.h"

#include "tools/rescomp/ByteWriter.h"
#include "tools/rescomp/PlaceholderPicture.h"

namespace rescomp {

// Stops at the first id the set refuses; images added before that stay in the set.
bool IconGroup::AddTo(ResourceSet& set, uint16_t groupId, uint16_t language, const std::vector<IconImageSize>& images,
                      uint16_t firstImageId, uint32_t tint) {
  Resource group;
  group.type = ResourceId::Number(kTypeGroupIcon);
  group.name = ResourceId::Number(groupId);
  group.language = language;
  ByteWriter directory(group.data);
  directory.Word(0);  // reserved
  directory.Word(1);  // icons, not cursors
  directory.Word(static_cast<uint16_t>(images.size()));
  uint16_t imageId = firstImageId;
  for (const IconImageSize& size : images) {
    Resource image;
    image.type = ResourceId::Number(kTypeIcon);
    image.name = ResourceId::Number(imageId);
    image.language = language;
    image.data = PlaceholderPicture(size.pixels, size.pixels, tint, groupId).IconImage(size.bitsPerPixel);
    // A width or height of 256 is written as 0; a colour count only below 8 bits per pixel.
    directory.Byte(static_cast<uint8_t>(size.pixels & 0xFF));
    directory.Byte(static_cast<uint8_t>(size.pixels & 0xFF));
    directory.Byte(static_cast<uint8_t>(size.bitsPerPixel < 8 ? 1u << size.bitsPerPixel : 0));
    directory.Byte(0);
    directory.Word(1);  // planes
    directory.Word(static_cast<uint16_t>(size.bitsPerPixel));
    // The size is read before the image is moved into the set below.
    directory.Dword(static_cast<uint32_t>(image.data.size()));
    directory.Word(imageId);
    if (!set.Add(std::move(image))) return false;
    ++imageId;
  }
  return set.Add(std::move(group));
}

}  // namespace rescomp
