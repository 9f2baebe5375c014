// Seed-row rows of methods 10 and 12 as any bytes. Each compressor's rows, encoded one after the
// other against the seed the printer holds, stay within the documented worst case and decode back
// to themselves: through an independent reading of the command stream for both methods, and
// through the method-12 decoder. Any bytes given to the method-12 decoder stay within the row and
// give pixels of the working layout.
//
// Input: [0] layout and method (bits 0-2), palette rows (bit 6), raw decoding (bit 7);
// [1] seed fill byte; [2..3] width - 1 (mod 300); then row data.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/raster/CBertCompressor.h"
#include "engine/raster/CTaosCompressor.h"

namespace {

constexpr DWORD kMaxWidth = 300;

struct Codec {
  const _TPixelLayout* layout;
  DWORD method;
  DWORD pixelMask;  // the bits a working pixel of the layout may have set
  DWORD initialCache;
  DWORD (*fillWord)(BYTE fill);
};

const Codec kCodecs[] = {
    {&PixelLayoutBGRX, CBertCompressor::kBertMethod, 0xFFFFFE, 0xFFFFFE,
     [](BYTE v) { return (v * 0x010101u) & 0xFFFFFEu; }},
    {&PixelLayoutBGRX, CTaosCompressor::kTaosMethod, 0xFFFFFF, 0xFFFFFF, [](BYTE v) { return v * 0x010101u; }},
    {&PixelLayoutXRGB, CTaosCompressor::kTaosMethod, 0xFFFFFF00, 0xFFFFFF00,
     [](BYTE v) { return (v * 0x01010101u) & 0xFFFFFF00u; }},
    {&PixelLayoutCMYK, CTaosCompressor::kTaosMethod, 0xFFFFFFFF, 0, [](BYTE v) { return v * 0x01010101u; }},
    {&PixelLayoutKCMY, CTaosCompressor::kTaosMethod, 0xFFFFFFFF, 0, [](BYTE v) { return v * 0x01010101u; }},
};

void Check(bool promise) {
  if (!promise) abort();
}

// Reads the command stream as the printer does, from its description: a command byte (run bit,
// source, seed offset, count), extensions of 255-steps, pixel data of the method, and a count
// byte after the 8th literal pixel and every 255 further ones.
class ReferenceDecoder {
 public:
  ReferenceDecoder(const Codec& codec, const std::vector<DWORD>& seed) : m_codec(codec), m_row(seed) {
    m_cache = codec.initialCache;
  }

  // Decodes one row over the seed; false when the stream is not one the encoder could write.
  bool DecodeRow(const BYTE* in, size_t length) {
    m_in = in;
    m_end = in + length;
    const DWORD width = static_cast<DWORD>(m_row.size());
    const std::vector<DWORD> seed = m_row;
    // Method 10 starts every row from the same cached colour.
    if (IsMethod10()) m_cache = m_codec.initialCache;
    DWORD pos = 0;
    while (m_in < m_end) {
      BYTE command;
      if (!Byte(command)) return false;
      const bool run = command & 0x80;
      const DWORD source = (command >> 5) & 3;
      DWORD offset = (command >> 3) & 3;
      const DWORD countField = command & 7;
      if (offset == 3 && !Extension(offset, 3)) return false;
      pos += offset;
      if (pos >= width) return false;
      DWORD first;
      switch (source) {
        case 0:
          if (!Pixel(seed[pos], first)) return false;
          break;
        case 1:
          if (pos == 0) return false;
          first = m_row[pos - 1];
          break;
        case 2:
          if (pos + 1 >= width) return false;
          first = seed[pos + 1];
          break;
        default:
          first = m_cache;
          break;
      }
      // Method 10 caches a new colour, but not the last pixel sent alone.
      const bool cachesFirst = IsMethod10() && source == 0 && pos != width - 1;
      DWORD count = run ? countField + 2 : countField + 1;
      if (run) {
        if (countField == 7 && !Extension(count, 9)) return false;
        if (pos + count > width) return false;
        std::fill_n(m_row.begin() + pos, count, first);
      } else {
        DWORD remaining = countField == 7 ? 8 : count;
        count = 0;
        for (DWORD n = 1; n <= remaining; ++n) {
          if (pos + n - 1 >= width) return false;
          DWORD pixel = first;
          if (n > 1 && !Pixel(seed[pos + n - 1], pixel)) return false;
          m_row[pos + n - 1] = pixel;
          count = n;
          if (countField == 7 && (n == 8 || (n > 8 && (n - 8) % 255 == 0))) {
            BYTE more;
            if (!Byte(more)) return false;
            remaining += more;
          }
        }
      }
      if (cachesFirst) m_cache = first;
      if (!IsMethod10()) m_cache = m_row[pos + count - 1];
      pos += count;
    }
    return true;
  }

  const std::vector<DWORD>& Row() const { return m_row; }

 private:
  bool IsMethod10() const { return m_codec.method == CBertCompressor::kBertMethod; }

  bool Byte(BYTE& value) {
    if (m_in >= m_end) return false;
    value = *m_in++;
    return true;
  }

  bool Extension(DWORD& value, DWORD base) {
    value = base;
    for (BYTE b = 255; b == 255;) {
      if (!Byte(b)) return false;
      value += b;
    }
    return true;
  }

  bool Pixel(DWORD seedPixel, DWORD& pixel) {
    BYTE b[4];
    if (IsMethod10()) {
      if (!Byte(b[0])) return false;
      if (b[0] & 0x80) {
        if (!Byte(b[1])) return false;
        const DWORD word = DWORD{b[0]} << 8 | b[1];
        auto signed5 = [](DWORD v) { return static_cast<int>(v & 0x1F) - (v & 0x10 ? 32 : 0); };
        const int r = static_cast<int>((seedPixel >> 16) & 0xFF) + signed5(word >> 10);
        const int g = static_cast<int>((seedPixel >> 8) & 0xFF) + signed5(word >> 5);
        const int bl = static_cast<int>(seedPixel & 0xFF) + 2 * signed5(word);
        if (r < 0 || r > 255 || g < 0 || g > 255 || bl < 0 || bl > 255) return false;
        pixel = static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(bl);
        return true;
      }
      if (!Byte(b[1]) || !Byte(b[2])) return false;
      pixel = (DWORD{b[0]} << 16 | DWORD{b[1]} << 8 | b[2]) << 1;
      return true;
    }
    const bool fourColours = m_codec.pixelMask == 0xFFFFFFFF;
    for (int i = 0; i < (fourColours ? 4 : 3); ++i) {
      if (!Byte(b[i])) return false;
    }
    // Sent R, G, B or K, C, M, Y.
    if (*m_codec.layout == PixelLayoutBGRX) pixel = DWORD{b[0]} << 16 | DWORD{b[1]} << 8 | b[2];
    if (*m_codec.layout == PixelLayoutXRGB) pixel = DWORD{b[0]} << 8 | DWORD{b[1]} << 16 | DWORD{b[2]} << 24;
    if (*m_codec.layout == PixelLayoutCMYK)
      pixel = DWORD{b[1]} | DWORD{b[2]} << 8 | DWORD{b[3]} << 16 | DWORD{b[0]} << 24;
    if (*m_codec.layout == PixelLayoutKCMY)
      pixel = DWORD{b[0]} | DWORD{b[1]} << 8 | DWORD{b[2]} << 16 | DWORD{b[3]} << 24;
    return true;
  }

  const Codec& m_codec;
  std::vector<DWORD> m_row;
  DWORD m_cache;
  const BYTE* m_in = nullptr;
  const BYTE* m_end = nullptr;
};

std::unique_ptr<ICompressor> NewCompressor(const Codec& codec) {
  if (codec.method == CBertCompressor::kBertMethod) return std::make_unique<CBertCompressor>();
  return std::make_unique<CTaosCompressor>();
}

std::unique_ptr<ICompressor> InitCompressor(const Codec& codec, BOOL encode, DWORD width, BYTE fill) {
  auto compressor = NewCompressor(codec);
  ICompressor::_ICompressorData data;
  data.bSeedFill = fill;
  data.bKeepSeed = TRUE;
  Check(compressor->Init(encode, *codec.layout, width, data) == 1);
  return compressor;
}

// Any bytes, in pieces of a length byte each, decoded one after the other.
void DecodeAnyBytes(const Codec& codec, DWORD width, BYTE fill, const uint8_t* data, size_t size) {
  auto decoder = InitCompressor(codec, FALSE, width, fill);
  while (size > 0) {
    const size_t length = std::min<size_t>(data[0], size - 1);
    std::vector<BYTE> piece(data + 1, data + 1 + length);  // exactly sized, so reads past it are caught
    data += 1 + length;
    size -= 1 + length;
    DWORD rows = 0;
    decoder->CompressRow(piece.data(), 0, static_cast<DWORD>(piece.size()), &rows, nullptr);
    Check(rows == 1);
    DWORD bytes = 0;
    const auto* row = reinterpret_cast<const DWORD*>(decoder->GetCompressedData(&bytes));
    Check(row != nullptr && bytes == width * 4);
    for (DWORD x = 0; x < width; ++x) Check((row[x] & ~codec.pixelMask) == 0);
  }
}

// Rows of working pixels; in palette mode each byte picks a colour of a small palette or the
// pixel of the row above, so runs, seed copies and cached colours are common.
std::vector<std::vector<DWORD>> RowsOf(const Codec& codec, DWORD width, const std::vector<DWORD>& seed, bool palette,
                                       const uint8_t* data, size_t size) {
  std::vector<std::vector<DWORD>> rows;
  DWORD colours[4] = {};
  if (palette) {
    for (DWORD& colour : colours) {
      if (size < 4) return rows;
      std::memcpy(&colour, data, 4);
      data += 4;
      size -= 4;
    }
  }
  const size_t bytesPerPixel = palette ? 1 : 4;
  std::vector<DWORD> above = seed;
  while (size >= width * bytesPerPixel) {
    std::vector<DWORD> row(width);
    for (DWORD x = 0; x < width; ++x) {
      DWORD pixel;
      if (palette) {
        pixel = data[x] & 4 ? above[x] : colours[data[x] & 3];
      } else {
        std::memcpy(&pixel, data + 4 * x, 4);
      }
      row[x] = pixel & codec.pixelMask;
    }
    data += width * bytesPerPixel;
    size -= width * bytesPerPixel;
    above = row;
    rows.push_back(std::move(row));
  }
  return rows;
}

void RoundTrip(const Codec& codec, DWORD width, BYTE fill, bool palette, const uint8_t* data, size_t size) {
  auto encoder = InitCompressor(codec, TRUE, width, fill);
  const bool method12 = codec.method == CTaosCompressor::kTaosMethod;
  std::unique_ptr<ICompressor> decoder = method12 ? InitCompressor(codec, FALSE, width, fill) : nullptr;
  const std::vector<DWORD> seed(width, codec.fillWord(fill));
  ReferenceDecoder reference(codec, seed);
  const DWORD bound = encoder->GetMaxCompressedSize(width * 4);
  for (const std::vector<DWORD>& row : RowsOf(codec, width, seed, palette, data, size)) {
    DWORD rows = 0;
    DWORD method = 0;
    encoder->CompressRow(reinterpret_cast<const BYTE*>(row.data()), 0, width * 4, &rows, &method);
    Check(rows == 1 && method == codec.method && encoder->HasCompressedData());
    DWORD length = 0;
    const BYTE* encoded = encoder->GetCompressedData(&length);
    Check(!encoder->HasCompressedData());
    Check(encoded != nullptr && length <= bound);
    const std::vector<BYTE> stream(encoded, encoded + length);
    Check(reference.DecodeRow(stream.data(), stream.size()));
    Check(reference.Row() == row);
    if (decoder) {
      decoder->CompressRow(stream.data(), 0, length, &rows, nullptr);
      DWORD bytes = 0;
      const auto* decoded = reinterpret_cast<const DWORD*>(decoder->GetCompressedData(&bytes));
      Check(bytes == width * 4 && std::equal(row.begin(), row.end(), decoded));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const Codec& codec = kCodecs[(data[0] & 7) % std::size(kCodecs)];
  const bool palette = data[0] & 0x40;
  const bool raw = data[0] & 0x80;
  const BYTE fill = data[1];
  const DWORD width = 1 + (DWORD{data[2]} | DWORD{data[3]} << 8) % kMaxWidth;
  if (raw) {
    // Only method 12 decodes.
    if (codec.method == CTaosCompressor::kTaosMethod) DecodeAnyBytes(codec, width, fill, data + 4, size - 4);
    return 0;
  }
  RoundTrip(codec, width, fill, palette, data + 4, size - 4);
  return 0;
}
