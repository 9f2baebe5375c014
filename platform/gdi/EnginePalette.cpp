/*
 * Turns pixel values into colours and back, and keeps the palettes that callers hold by handle.
 * Create copies a palette into a registry shared by the process, and FromHandle and Delete look
 * handles up there. ToRgb and FromRgb choose by mode between a colour table, three channel masks
 * and direct values in either byte order; a mode not listed is taken as blue in the low byte.
 */
#include "EnginePalette.h"

#include <memory>
#include <new>

#include "HandleRegistry.h"

namespace {

HandleRegistry<EnginePalette>& Palettes() {
  static HandleRegistry<EnginePalette> palettes;
  return palettes;
}

// A zero mask gives 0 and does not loop for ever; 0x03E0 gives 5.
int LowestBit(ULONG mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A channel value under a mask, scaled to 8 bits.
ULONG ChannelFrom(ULONG value, ULONG mask) {
  // An absent channel reads as 0; going on would divide by a maximum of 0.
  if (mask == 0) return 0;
  const ULONG max = mask >> LowestBit(mask);
  const ULONG channel = (value & mask) >> LowestBit(mask);
  // Adding half of max rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132.
  return (channel * 255u + max / 2) / max;
}

ULONG ChannelTo(ULONG channel8, ULONG mask) {
  if (mask == 0) return 0;
  const ULONG max = mask >> LowestBit(mask);
  // Rounds to nearest the other way, so 132 under a five-bit mask gives (4092 + 127) / 255 = 16
  // again.
  return (((channel8 * max) + 127u) / 255u) << LowestBit(mask);
}

ULONG Swap(ULONG c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

}  // namespace

EnginePalette::EnginePalette(ULONG iMode, ULONG cColors, const ULONG* pulColors, FLONG flRed, FLONG flGreen,
                             FLONG flBlue)
    : m_mode(iMode) {
  if (iMode == PAL_INDEXED && pulColors != nullptr) {
    m_colors.assign(pulColors, pulColors + cColors);
    // FromRgb and SameAs compare entries, so a stray top byte must not make equal colours differ.
    for (ULONG& c : m_colors) c &= 0x00FFFFFFu;
  }
  if (iMode == PAL_BITFIELDS) {
    m_masks[0] = flRed;
    m_masks[1] = flGreen;
    m_masks[2] = flBlue;
  }
}

EnginePalette* EnginePalette::FromHandle(HPALETTE hpal) { return Palettes().Find(hpal); }

HPALETTE EnginePalette::Create(const EnginePalette& palette) {
  std::unique_ptr<EnginePalette> created(new (std::nothrow) EnginePalette(palette));
  // Taken before the move, because the order in which the arguments below are evaluated is not
  // fixed.
  const void* key = created.get();
  return reinterpret_cast<HPALETTE>(Palettes().Adopt(std::move(created), {key}));
}

bool EnginePalette::Delete(HPALETTE hpal) { return Palettes().Destroy(hpal); }

EnginePalette EnginePalette::DefaultFor(ULONG iBitmapFormat) {
  switch (iBitmapFormat) {
    case BMF_1BPP: {
      const ULONG colors[2] = {0x000000u, 0xFFFFFFu};
      return EnginePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
    }
    case BMF_4BPP:
    case BMF_8BPP: {
      const ULONG count = iBitmapFormat == BMF_4BPP ? 16 : 256;
      std::vector<ULONG> greys(count);
      for (ULONG i = 0; i < count; ++i) {
        // Steps of 17 for 16 entries, and i itself for 256, so both ramps end at 255.
        const ULONG g = i * 255u / (count - 1);
        greys[i] = g | (g << 8) | (g << 16);
      }
      return EnginePalette(PAL_INDEXED, count, greys.data(), 0, 0, 0);
    }
    case BMF_16BPP:
      return EnginePalette(PAL_BITFIELDS, 0, nullptr, 0x7C00, 0x03E0, 0x001F);
    default:
      return EnginePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  }
}

ULONG EnginePalette::ToRgb(ULONG value) const {
  switch (m_mode) {
    case PAL_INDEXED:
      // An index past the table reads as black.
      return value < m_colors.size() ? m_colors[value] : 0;
    case PAL_BITFIELDS:
      return ChannelFrom(value, m_masks[0]) | (ChannelFrom(value, m_masks[1]) << 8) |
             (ChannelFrom(value, m_masks[2]) << 16);
    case PAL_RGB:
      return value & 0x00FFFFFFu;
    default:
      return Swap(value & 0x00FFFFFFu);
  }
}

ULONG EnginePalette::FromRgb(ULONG rgb) const {
  rgb &= 0x00FFFFFFu;
  switch (m_mode) {
    case PAL_INDEXED: {
      ULONG best = 0;
      int64_t bestDistance = INT64_MAX;
      for (ULONG i = 0; i < m_colors.size(); ++i) {
        const ULONG c = m_colors[i];
        int64_t distance = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const int64_t d = static_cast<int64_t>((c >> shift) & 0xFF) - static_cast<int64_t>((rgb >> shift) & 0xFF);
          distance += d * d;
        }
        // Strictly less, so the lowest index wins a tie. In a black and white table 0x808080 is
        // 49152 from black and 48387 from white, so it gives 1. An empty table gives 0.
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      return best;
    }
    case PAL_BITFIELDS:
      return ChannelTo(rgb & 0xFF, m_masks[0]) | ChannelTo((rgb >> 8) & 0xFF, m_masks[1]) |
             ChannelTo((rgb >> 16) & 0xFF, m_masks[2]);
    case PAL_RGB:
      return rgb;
    default:
      return Swap(rgb);
  }
}

// Compares just what the mode uses: two direct palettes of one mode are equal whatever their masks
// hold.
bool EnginePalette::SameAs(const EnginePalette& other) const {
  if (m_mode != other.m_mode) return false;
  if (m_mode == PAL_INDEXED) return m_colors == other.m_colors;
  if (m_mode == PAL_BITFIELDS) {
    return m_masks[0] == other.m_masks[0] && m_masks[1] == other.m_masks[1] && m_masks[2] == other.m_masks[2];
  }
  return true;
}
