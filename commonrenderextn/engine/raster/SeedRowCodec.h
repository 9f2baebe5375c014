// The command stream shared by the method-10 and method-12 seed-row compressors.
//
// A command byte holds R (bit 7, 1 = run), S (bits 6-5: new, west, north-east seed, cache),
// O (bits 4-3: seed pixels copied before the command, 3 = extended) and C (bits 2-0: literal
// count - 1 or run count - 2, 7 = extended). The methods differ only in how a pixel is written,
// in when the cached colour changes and in whether a row tail equal to the seed is sent; the
// traits supply those three.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "engine/raster/RasterPaths.h"
#include "engine/raster/RasterWide.h"

namespace seedrow {

constexpr BYTE kRunBit = 0x80;
constexpr DWORD kSourceNew = 0;
constexpr DWORD kSourceWest = 1;
constexpr DWORD kSourceNorthEast = 2;
constexpr DWORD kSourceCache = 3;
// A literal's count byte follows its 8th pixel and then every 255 further pixels.
constexpr DWORD kFirstCountBytePixel = 8;
constexpr DWORD kCountByteSpan = 255;

// An extension of v: v / 255 bytes of 255, then v mod 255.
inline BYTE* WriteExtension(BYTE* out, DWORD value) {
  while (value >= 255) {
    *out++ = 255;
    value -= 255;
  }
  *out++ = static_cast<BYTE>(value);
  return out;
}

inline BYTE* WriteCommand(BYTE* out, bool run, DWORD source, DWORD offset, DWORD countField) {
  *out++ = static_cast<BYTE>((run ? kRunBit : 0) | source << 5 | std::min<DWORD>(offset, 3) << 3 | countField);
  if (offset >= 3) out = WriteExtension(out, offset - 3);
  return out;
}

// The encoder's three scans, pixel by pixel: the reference the wide scans must match.
struct ReferenceScans {
  // First i in [from, to) with r[i] != s[i], else to.
  static DWORD SeedRunEnd(const DWORD* r, const DWORD* s, DWORD from, DWORD to) {
    while (from < to && r[from] == s[from]) ++from;
    return from;
  }
  // First j in [from, to) with r[j] != colour, else to.
  static DWORD ColourRunEnd(const DWORD* r, DWORD colour, DWORD from, DWORD to) {
    while (from < to && r[from] == colour) ++from;
    return from;
  }
  // First k in [from, to) with r[k] == s[k] or r[k] == r[k + 1], else to.
  static DWORD LiteralEnd(const DWORD* r, const DWORD* s, DWORD from, DWORD to) {
    while (from < to && r[from] != s[from] && r[from] != r[from + 1]) ++from;
    return from;
  }
  static constexpr bool kUpdatesSeedInPlace = false;
};

// The same scans a vector at a time. A few pixels go one by one first, so the short runs and
// literals of busy rows do not pay for setting up a vector scan.
struct WideScans {
  static constexpr DWORD kPrelude = 8;
  // Runs this long are written to the seed row a vector at a time.
  static constexpr DWORD kLongRun = 32;

  static DWORD SeedRunEnd(const DWORD* r, const DWORD* s, DWORD from, DWORD to) {
    // The seed row sent again.
    if (r == s) return to;
    const DWORD near = from + std::min(kPrelude, to - from);
    from = ReferenceScans::SeedRunEnd(r, s, from, near);
    if (from < near || from == to) return from;
    return from + static_cast<DWORD>(rasterwide::FindFirstDifferent(r + from, s + from, to - from));
  }
  static DWORD ColourRunEnd(const DWORD* r, DWORD colour, DWORD from, DWORD to) {
    const DWORD near = from + std::min(kPrelude, to - from);
    from = ReferenceScans::ColourRunEnd(r, colour, from, near);
    if (from < near || from == to) return from;
    return from + static_cast<DWORD>(rasterwide::FindFirstNotEqual(r + from, colour, to - from));
  }
  static DWORD LiteralEnd(const DWORD* r, const DWORD* s, DWORD from, DWORD to) {
    const DWORD near = from + std::min(kPrelude, to - from);
    from = ReferenceScans::LiteralEnd(r, s, from, near);
    if (from < near || from == to) return from;
    return from + static_cast<DWORD>(rasterwide::FindLiteralStop(r + from, s + from, to - from));
  }
  // The seed row takes each command's pixels once the command is written, instead of a copy of
  // the whole row after it.
  static constexpr bool kUpdatesSeedInPlace = true;
};

// Encodes row r against seed s; returns the bytes written. Traits:
//   kSendsSeedTail: a tail equal to the seed is still closed by a command for the last pixel.
//   kCacheFollowsCommands: the cache takes every command's last colour (else only new colours).
//   WritePixel(out, pixel, seedPixel) -> end of the pixel's data.
// With Scans::kUpdatesSeedInPlace and a seedToUpdate (the seed row s itself), s holds r afterwards.
template <class Traits, class Scans>
DWORD EncodeRowWith(const DWORD* r, const DWORD* s, DWORD width, BYTE* out, DWORD& cache, DWORD* seedToUpdate) {
  if (width == 0) return 0;
  const DWORD last = width - 1;
  BYTE* o = out;
  DWORD pos = 0;
  // Commands read seed pixels only from their own first pixel on, so the pixels of a command
  // may go into the seed row as soon as it is written.
  auto keepRun = [&](DWORD from, DWORD count, DWORD colour) {
    if (!Scans::kUpdatesSeedInPlace || !seedToUpdate) return;
    if (count < WideScans::kLongRun) {
      std::fill_n(seedToUpdate + from, count, colour);
    } else {
      rasterwide::FillWords(seedToUpdate + from, colour, count);
    }
  };
  auto keepPixels = [&](DWORD from, DWORD count) {
    if (Scans::kUpdatesSeedInPlace && seedToUpdate) std::memmove(seedToUpdate + from, r + from, count * sizeof(DWORD));
  };
  for (;;) {
    DWORD i;
    if constexpr (Traits::kSendsSeedTail) {
      i = Scans::SeedRunEnd(r, s, pos, last);
    } else {
      i = Scans::SeedRunEnd(r, s, pos, width);
      if (i > last) break;
    }
    const DWORD offset = i - pos;

    if (i == last) {
      // The last pixel alone: a one-pixel literal of new data.
      o = WriteCommand(o, false, kSourceNew, offset, 0);
      o = Traits::WritePixel(o, r[last], s[last]);
      if constexpr (Traits::kCacheFollowsCommands) cache = r[last];
      keepPixels(last, 1);
      break;
    }

    const DWORD first = r[i];
    DWORD source = kSourceNew;
    if (first == cache) {
      source = kSourceCache;
    } else if (first == s[i + 1]) {
      source = kSourceNorthEast;
    } else if (i > 0 && first == r[i - 1]) {
      source = kSourceWest;
    }

    const DWORD j = Scans::ColourRunEnd(r, first, i + 1, last);

    DWORD count;
    if (j - i >= 2) {
      count = j - i;
      if (j == last && r[last] == first) ++count;
      o = WriteCommand(o, true, source, offset, std::min<DWORD>(count - 2, 7));
      if (source == kSourceNew) o = Traits::WritePixel(o, first, s[i]);
      if (count >= 9) o = WriteExtension(o, count - 9);
      if (Traits::kCacheFollowsCommands || source == kSourceNew) cache = first;
      keepRun(i, count, first);
    } else {
      // A literal ends before a pixel equal to its seed or starting a pair (a pair only while
      // its second pixel is not the last); it always takes the last pixel once it reaches it.
      DWORD k = i + 1;
      if (k + 1 < last) k = Scans::LiteralEnd(r, s, k, last - 1);
      if (k == last - 1 && r[k] != s[k]) k = last;
      if (k == last) k = last + 1;
      count = k - i;
      o = WriteCommand(o, false, source, offset, std::min<DWORD>(count - 1, 7));
      DWORD nextCountByte = count >= kFirstCountBytePixel ? kFirstCountBytePixel : 0;
      for (DWORD n = 1; n <= count; ++n) {
        const DWORD x = i + n - 1;
        if (n > 1 || source == kSourceNew) o = Traits::WritePixel(o, r[x], s[x]);
        if (n == nextCountByte) {
          *o++ = static_cast<BYTE>(std::min<DWORD>(count - n, kCountByteSpan));
          nextCountByte += kCountByteSpan;
        }
      }
      if constexpr (Traits::kCacheFollowsCommands) {
        cache = r[i + count - 1];
      } else if (source == kSourceNew) {
        cache = first;
      }
      keepPixels(i, count);
    }
    pos = i + count;
    if (pos > last) break;
  }
  return static_cast<DWORD>(o - out);
}

// Encodes row r against seed s on the selected path; with updateSeed, s holds r afterwards
// whenever the output is not empty (an empty output means r already equals s).
template <class Traits>
DWORD EncodeRow(const DWORD* r, DWORD* s, DWORD width, BYTE* out, DWORD& cache, bool updateSeed) {
  if (rasterpaths::WideInUse()) {
    return EncodeRowWith<Traits, WideScans>(r, s, width, out, cache, updateSeed ? s : nullptr);
  }
  const DWORD length = EncodeRowWith<Traits, ReferenceScans>(r, s, width, out, cache, nullptr);
  if (updateSeed && length != 0) std::memmove(s, r, size_t{width} * sizeof(DWORD));
  return length;
}

// Rebuilds the seed row in place from one compressed row. Traits:
//   ReadPixel(in, end, pixel) -> false when the data ends inside the pixel.
// The cache follows every command's last colour. Counts reaching past the row end are cut there.
template <class Traits>
void DecodeRow(const BYTE* in, DWORD length, DWORD* row, DWORD width, DWORD& cache) {
  const BYTE* p = in;
  const BYTE* const end = in + length;
  auto readExtension = [&](DWORD& value) {
    value = 0;
    for (;;) {
      if (p >= end) return false;
      const BYTE b = *p++;
      value += b;
      if (b != 255) return true;
    }
  };

  DWORD pos = 0;
  while (p < end && pos < width) {
    const BYTE command = *p++;
    const bool run = (command & kRunBit) != 0;
    const DWORD source = (command >> 5) & 3;
    const DWORD countField = command & 7;
    DWORD offset = (command >> 3) & 3;
    if (offset == 3) {
      DWORD extension;
      if (!readExtension(extension)) return;
      offset += extension;
    }
    if (offset >= width - pos) return;
    pos += offset;

    DWORD colour;
    switch (source) {
      case kSourceNew:
        if (!Traits::ReadPixel(p, end, colour)) return;
        break;
      case kSourceWest:
        colour = row[pos > 0 ? pos - 1 : pos];
        break;
      case kSourceNorthEast:
        colour = row[pos + 1 < width ? pos + 1 : pos];
        break;
      default:
        colour = cache;
        break;
    }

    if (run) {
      DWORD count = countField + 2;
      if (countField == 7) {
        DWORD extension;
        if (!readExtension(extension)) return;
        count = 9 + extension;
      }
      const DWORD n = std::min(count, width - pos);
      std::fill(row + pos, row + pos + n, colour);
      pos += n;
      cache = colour;
      continue;
    }

    DWORD total = countField == 7 ? kFirstCountBytePixel : countField + 1;
    DWORD nextCountByte = countField == 7 ? kFirstCountBytePixel : 0;
    for (DWORD n = 1;; ++n) {
      if (n > 1 && !Traits::ReadPixel(p, end, colour)) return;
      row[pos++] = colour;
      cache = colour;
      if (n == nextCountByte) {
        if (p >= end) return;
        total += *p++;
        nextCountByte += kCountByteSpan;
      }
      if (n >= total) break;
      if (pos >= width) return;
    }
  }
}

}  // namespace seedrow
