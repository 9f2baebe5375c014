/*
 * Turns a printer stream back into rows of colours. Reader scans for escape sequences, splits them
 * into parameters and keeps the raster state they set, such as width, method and palette. A raster
 * start copies that state into a new block and resets the seed rows; row data is then decoded over
 * the seeds left by the row above. Order therefore matters: width and configuration have to arrive
 * before the raster start. Malformed data is noted in the result's faults and reading goes on.
 */
#include "RasterReadBackTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/raster/SeedRowCodec.h"

namespace langtest {
namespace {

// White as method 10 can send it: the 3-byte form carries pixel >> 1, so 0xFFFFFF comes back
// without its lowest bit.
constexpr DWORD kMethod10White = 0xFFFFFE;

// Method 12 pixels: R G B into 0x00RRGGBB.
struct Rgb12 {
  static bool ReadPixel(const BYTE*& in, const BYTE* end, DWORD& pixel) {
    if (end - in < 3) return false;
    pixel = DWORD{in[0]} << 16 | DWORD{in[1]} << 8 | in[2];
    in += 3;
    return true;
  }
};

// Method 10: the cache starts white on every row and takes only colours sent as new pixels; a
// new pixel is a 2-byte difference from the seed pixel below it or the 3-byte pixel >> 1.
void DecodeMethod10(const BYTE* in, size_t length, std::vector<DWORD>& row, std::vector<std::string>& faults) {
  // The row is decoded in place: on entry it holds the row above, and pixels not yet reached still
  // do, which the seed and north-east lookups rely on. Skipped pixels simply keep that colour.
  const BYTE* p = in;
  const BYTE* const end = in + length;
  const DWORD width = static_cast<DWORD>(row.size());
  DWORD cache = kMethod10White;
  // Adds bytes until one differs from 255, so 255 10 means 265 and an exact 255 needs a closing 0.
  auto extension = [&](DWORD& value) {
    value = 0;
    for (;;) {
      if (p >= end) return false;
      const BYTE b = *p++;
      value += b;
      if (b != 255) return true;
    }
  };
  auto newPixel = [&](DWORD pos, DWORD& colour) {
    if (p >= end) return false;
    // The top bit tells the two forms apart; it is free in the 3-byte form because a 24-bit pixel
    // shifted right by one leaves it clear.
    if (*p & 0x80) {
      if (end - p < 2) return false;
      const unsigned word = unsigned{p[0]} << 8 | p[1];
      p += 2;
      // Five-bit fields in two's complement, with blue counted in steps of two because its lowest
      // bit is not carried. The word 0xFC21 gives red -1, green +1 and blue +2.
      auto signed5 = [](unsigned v) { return static_cast<int>(v & 0x1F) - ((v & 0x10) ? 32 : 0); };
      const DWORD seed = row[pos];
      const int r = static_cast<int>((seed >> 16) & 0xFF) + signed5(word >> 10);
      const int g = static_cast<int>((seed >> 8) & 0xFF) + signed5(word >> 5);
      const int b = static_cast<int>(seed & 0xFF) + signed5(word) * 2;
      colour = DWORD(r & 0xFF) << 16 | DWORD(g & 0xFF) << 8 | DWORD(b & 0xFF);
      return true;
    }
    if (end - p < 3) return false;
    colour = (DWORD{p[0]} << 16 | DWORD{p[1]} << 8 | p[2]) << 1;
    p += 3;
    return true;
  };

  DWORD pos = 0;
  while (p < end) {
    // Bit 7 marks a run, bits 6-5 the colour source, bits 4-3 the offset and bits 2-0 the count.
    // 0x8B is thus a run of 5 pixels after skipping one.
    const BYTE command = *p++;
    const bool run = (command & 0x80) != 0;
    const DWORD source = (command >> 5) & 3;
    const DWORD countField = command & 7;
    DWORD offset = (command >> 3) & 3;
    if (offset == 3) {
      DWORD more;
      if (!extension(more)) return faults.push_back("method 10: offset cut short");
      offset += more;
    }
    pos += offset;
    if (pos >= width) return faults.push_back("method 10: offset past the row");
    DWORD colour = 0;
    if (source == seedrow::kSourceNew) {
      if (!newPixel(pos, colour)) return faults.push_back("method 10: pixel cut short");
      cache = colour;
    } else if (source == seedrow::kSourceWest) {
      if (pos == 0) return faults.push_back("method 10: west of the first pixel");
      colour = row[pos - 1];
    } else if (source == seedrow::kSourceNorthEast) {
      if (pos + 1 >= width) return faults.push_back("method 10: north-east of the last pixel");
      colour = row[pos + 1];
    } else {
      colour = cache;
    }
    if (run) {
      // Fields 0 to 6 mean 2 to 8 pixels; 7 means 9 plus the extension, so 7 followed by 255 1 is
      // 265.
      DWORD count = countField + 2;
      if (countField == 7) {
        DWORD more;
        if (!extension(more)) return faults.push_back("method 10: run cut short");
        count = 9 + more;
      }
      if (count > width - pos) return faults.push_back("method 10: run past the row");
      std::fill(row.begin() + pos, row.begin() + pos + count, colour);
      pos += count;
      continue;
    }
    // A literal has countField + 1 pixels, and from 8 on count bytes lie between the pixels. Just
    // the first pixel uses the command's source or reaches the cache; the later ones are new
    // pixels that leave the cache alone.
    DWORD total = countField + 1;
    DWORD nextCountByte = countField == 7 ? seedrow::kFirstCountBytePixel : 0;
    for (DWORD n = 1;; ++n) {
      if (n > 1 && !newPixel(pos, colour)) return faults.push_back("method 10: literal cut short");
      if (pos >= width) return faults.push_back("method 10: literal past the row");
      row[pos++] = colour;
      if (n == nextCountByte) {
        if (p >= end) return faults.push_back("method 10: count byte missing");
        // A count byte extends the literal, and the value 255 announces another one kCountByteSpan
        // pixels later. After any other value nextCountByte falls behind n and is not met again.
        total += *p;
        nextCountByte += *p++ == 255 ? seedrow::kCountByteSpan : 0;
      }
      if (n >= total) break;
    }
  }
}

// Methods 0, 1, 2 and 3 of one plane row into the seed row of n bytes; the number of bytes of the
// row the data covers (method 3 changes bytes where it says and covers the whole row).
size_t DecodeClassic(DWORD method, const BYTE* in, size_t length, std::vector<BYTE>& seed,
                     std::vector<std::string>& faults) {
  const size_t n = seed.size();
  size_t at = 0;
  const BYTE* p = in;
  const BYTE* const end = in + length;
  switch (method) {
    case 0:
      std::fill(seed.begin(), seed.end(), 0);
      std::copy(in, in + std::min(length, n), seed.begin());
      return length;
    case 1:
      std::fill(seed.begin(), seed.end(), 0);
      for (; end - p >= 2; p += 2) {
        const size_t copies = size_t{p[0]} + 1;
        if (copies > n - at) {
          faults.push_back("method 1: run past the row");
          return n;
        }
        std::fill_n(seed.begin() + at, copies, p[1]);
        at += copies;
      }
      if (p != end) faults.push_back("method 1: odd byte count");
      return at;
    case 2:
      std::fill(seed.begin(), seed.end(), 0);
      while (p < end) {
        // 0 to 127 copies the next control + 1 bytes, -1 to -127 repeats the next byte 1 - control
        // times, and -128 does nothing. 0xFE is -2 and makes three copies.
        const auto control = static_cast<signed char>(*p++);
        if (control >= 0) {
          const size_t count = size_t(control) + 1;
          if (size_t(end - p) < count || count > n - at) {
            faults.push_back("method 2: literal past the row");
            return n;
          }
          std::copy(p, p + count, seed.begin() + at);
          p += count;
          at += count;
        } else if (control != -128) {
          const size_t count = size_t(1 - control);
          if (p >= end || count > n - at) {
            faults.push_back("method 2: run past the row");
            return n;
          }
          std::fill_n(seed.begin() + at, count, *p++);
          at += count;
        }
      }
      return at;
    case 3:
      while (p < end) {
        const BYTE command = *p++;
        // The seed is not cleared for this method, since bytes the commands pass over repeat the
        // row above. 0x45 skips 5 bytes and replaces the next 3; an offset of 31 goes on in
        // further bytes until one is below 255.
        const size_t count = size_t(command >> 5) + 1;
        size_t offset = command & 31;
        if (offset == 31) {
          for (;;) {
            if (p >= end) {
              faults.push_back("method 3: offset cut short");
              return n;
            }
            offset += *p;
            if (*p++ != 255) break;
          }
        }
        at += offset;
        if (size_t(end - p) < count || at + count > n) {
          faults.push_back("method 3: bytes past the row");
          return n;
        }
        std::copy(p, p + count, seed.begin() + at);
        p += count;
        at += count;
      }
      return n;
    default:
      // As with the other faults, the full row is claimed as covered, which keeps Row from adding
      // a second fault about the length.
      faults.push_back("unknown method " + std::to_string(method));
      return n;
  }
}

// The bit of a 1-bit plane row at pixel x, most significant first.
bool BitAt(const std::vector<BYTE>& plane, size_t x) { return (plane[x / 8] >> (7 - x % 8)) & 1; }

// Makes one pass over one stream. The stream and the visitor are borrowed and must outlive the
// reader.
struct Reader {
  const std::string& s;
  const RowVisitor* visit;  // null: every row kept
  size_t at = 0;
  ReadBack result;

  // Raster state.
  bool gui = false;  // a configure-raster-data block was seen: PCL3GUI rows
  DWORD method = 0;
  LONG width = 0;
  size_t commandStart = 0;
  DWORD planesSeen = 0;
  std::vector<std::vector<BYTE>> seeds;  // classic methods, per plane
  std::vector<DWORD> pixelSeed;          // methods 10 and 12
  DWORD cache12 = 0xFFFFFF;
  std::vector<BYTE> pendingRow;

  // The RTL image data in force, its palette and the palettes pushed.
  struct Palette {
    // Image data and entries travel together, so a push saves both and a new configuration also
    // brings the default entries back.
    ImageData imageData;
    std::vector<DWORD> entries = DefaultEntries();
  };
  Palette palette;
  std::vector<Palette> pushed;
  DWORD components[3] = {0, 0, 0};
  LONG logicalOperation = 252;
  DWORD foreground = 0;
  bool sourceTransparent = true;
  DWORD transparentColour = 0xFFFFFF;

  // A fresh palette: white first, black after it.
  static std::vector<DWORD> DefaultEntries() {
    std::vector<DWORD> entries(256, 0x000000);
    entries[0] = 0xFFFFFF;
    return entries;
  }

  void Fault(const std::string& text) { result.faults.push_back(text); }

  RasterBlock* Block() { return result.blocks.empty() ? nullptr : &result.blocks.back(); }

  size_t RowBytes() const {
    // Bytes of one plane row, rounded up: 2551 pixels of 1 bit take 319, and 10 pixels of 24 bits
    // take 30.
    return (size_t(std::max<LONG>(width, 0)) * size_t(std::max<LONG>(palette.imageData.bits, 1)) + 7) / 8;
  }

  void StartBlock() {
    RasterBlock block;
    block.sourceWidth = width;
    block.start = commandStart;
    block.imageData = palette.imageData;
    block.logicalOperation = logicalOperation;
    block.foreground = foreground;
    block.sourceTransparent = sourceTransparent;
    block.transparentColour = transparentColour;
    result.blocks.push_back(block);
    seeds.assign(4, std::vector<BYTE>(RowBytes(), 0));
    // The assumed row above the first is white for PCL3GUI, in the form the method can express,
    // and 0 otherwise. The method must therefore be set before the raster start.
    pixelSeed.assign(size_t(std::max<LONG>(width, 0)), gui ? (method == 10 ? kMethod10White : 0xFFFFFF) : 0);
    cache12 = 0xFFFFFF;
    planesSeen = 0;
    pendingRow.clear();
  }

  void Configure(const BYTE* bytes, long count) {
    if (count < 6) return Fault("image-data configuration of " + std::to_string(count) + " bytes");
    ImageData data;
    data.mode = bytes[1];
    const bool byPlane = data.mode == 0 || data.mode == 2;
    if (data.mode > 3) return Fault("image-data configuration of unknown mode " + std::to_string(data.mode));
    if (count != (byPlane ? 18 : 6))
      Fault("image-data configuration of mode " + std::to_string(data.mode) + " in " + std::to_string(count) +
            " bytes");
    data.planes = byPlane ? 3 : 1;
    // Planes have one bit a pixel, mode 1 takes its index width from byte 2, and mode 3 adds up
    // the primaries, where 8, 8 and 8 give 24.
    data.bits = byPlane ? 1 : data.mode == 1 ? bytes[2] : bytes[3] + bytes[4] + bytes[5];
    palette = Palette{data};
  }

  void SimpleColour(long value) {
    ImageData data;
    // Modes 4 and -4 lie outside the 0 to 3 that Configure accepts, so that Colours can tell them
    // apart: 4 reaches its indexed default, -4 has a case of its own.
    data.mode = value == -4 ? -4 : value == 1 ? 4 : 2;
    data.planes = value == -4 ? 4 : (value == 3 || value == -3) ? 3 : 1;
    data.bits = 1;
    if (value != -4 && value != 1 && value != 3 && value != -3) Fault("simple colour " + std::to_string(value));
    palette = Palette{data};
  }

  void PushOrPop(long value) {
    if (value == 0) {
      pushed.push_back(palette);
    } else if (value == 1) {
      if (pushed.empty()) return Fault("palette popped without a push");
      palette = pushed.back();
      pushed.pop_back();
    }
  }

  void PaletteEntry(long index) {
    if (index < 0 || index > 255) return Fault("palette entry " + std::to_string(index));
    palette.entries[size_t(index)] = components[0] << 16 | components[1] << 8 | components[2];
  }

  // The pixels of a row of classic planes as colours, by the configuration of the block.
  std::vector<DWORD> Colours(const RasterBlock& block) {
    // The block keeps the configuration but not the entries, so indexes are looked up in the
    // palette in force when the row arrives.
    const ImageData& data = block.imageData;
    const size_t pixels = size_t(std::max<LONG>(width, 0));
    std::vector<DWORD> colours(pixels, 0xFFFFFF);
    const std::vector<BYTE>& first = seeds[0];
    for (size_t x = 0; x < pixels; ++x) {
      switch (data.mode) {
        case 3:
          if (data.bits == 24) colours[x] = DWORD{first[x * 3]} << 16 | DWORD{first[x * 3 + 1]} << 8 | first[x * 3 + 2];
          break;
        case 2:
          colours[x] = (BitAt(seeds[0], x) ? 0xFF0000 : 0) | (BitAt(seeds[1], x) ? 0x00FF00 : 0) |
                       (BitAt(seeds[2], x) ? 0x0000FF : 0);
          break;
        case 0:
          // The first plane gives the lowest index bit: planes 1, 0, 1 select entry 5.
          colours[x] = palette.entries[size_t(BitAt(seeds[0], x)) | size_t(BitAt(seeds[1], x)) << 1 |
                                       size_t(BitAt(seeds[2], x)) << 2];
          break;
        case -4:
          // Black wins over the other planes, which each take one primary away from white: seeds 1
          // and 2 set leave 0x0000FF.
          if (BitAt(seeds[0], x)) {
            colours[x] = 0;
          } else {
            colours[x] = (BitAt(seeds[1], x) ? 0 : 0xFF0000) | (BitAt(seeds[2], x) ? 0 : 0x00FF00) |
                         (BitAt(seeds[3], x) ? 0 : 0x0000FF);
          }
          break;
        default: {
          // Indexed by pixel, and the printer's own configuration of one bit a pixel.
          const size_t bits = size_t(std::clamp<LONG>(data.bits, 1, 8));
          const size_t bit = x * bits;
          // Pixels are packed from the top of the byte: at 4 bits, pixel 3 starts at bit 12 and is
          // the low half of byte 1.
          const size_t index = (first[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          colours[x] = palette.entries[index];
          break;
        }
      }
    }
    if (data.mode == 3 && data.bits != 24) Fault("direct pixels of " + std::to_string(data.bits) + " bits");
    return colours;
  }

  // A whole row's colours: kept in its block or handed over.
  template <typename Pixels>
  void Keep(RasterBlock& block, Pixels&& colours) {
    // With a visitor the row is not stored, which saves memory on a whole page. The count goes up
    // afterwards, so the visitor sees row numbers from 0.
    if (visit != nullptr) {
      (*visit)(result.blocks, block.rowCount, colours);
    } else {
      block.colours.push_back(std::forward<Pixels>(colours));
    }
    ++block.rowCount;
  }

  void Row(const BYTE* data, size_t length, bool lastPlane) {
    RasterBlock* block = Block();
    if (!block) return Fault("row outside a raster block");
    if (method == 10 || method == 12) {
      if (!gui && (block->imageData.mode != 3 || block->imageData.bits != 24)) {
        Fault("method 10 rows under a configuration of " + std::to_string(block->imageData.bits) + " bits");
      }
      if (method == 10) {
        DecodeMethod10(data, length, pixelSeed, result.faults);
      } else {
        seedrow::DecodeRow<Rgb12>(data, static_cast<DWORD>(length), pixelSeed.data(),
                                  static_cast<DWORD>(pixelSeed.size()), cache12);
      }
      if (visit == nullptr) {
        const size_t filled = pendingRow.size();
        pendingRow.resize(filled + 3 * pixelSeed.size());
        BYTE* out = pendingRow.data() + filled;
        for (const DWORD pixel : pixelSeed) {
          *out++ = static_cast<BYTE>(pixel >> 16);
          *out++ = static_cast<BYTE>(pixel >> 8);
          *out++ = static_cast<BYTE>(pixel);
        }
      }
      // Passed as an lvalue and so copied when kept: pixelSeed must stay intact as the row above
      // the next one.
      Keep(*block, pixelSeed);
    } else {
      const LONG planes = block->imageData.planes;
      if (planesSeen >= DWORD(planes)) {
        return Fault("plane " + std::to_string(planesSeen + 1) + " of a configuration of " + std::to_string(planes));
      }
      std::vector<BYTE>& seed = seeds[planesSeen];
      const size_t covered = DecodeClassic(method, data, length, seed, result.faults);
      // Only methods 2 and 3 may leave bytes out: a zero tail, or bytes equal to the row above.
      if ((method <= 1 && covered != seed.size()) || covered > seed.size()) {
        Fault("method " + std::to_string(method) + ": a row of " + std::to_string(covered) + " bytes where the " +
              std::to_string(block->imageData.bits) + "-bit configuration has " + std::to_string(seed.size()));
      }
      if (visit == nullptr) pendingRow.insert(pendingRow.end(), seed.begin(), seed.end());
      if (lastPlane) {
        // A short row is still kept; planes that did not arrive contribute what their seeds held
        // from the row above.
        if (planesSeen + 1 != DWORD(planes)) {
          Fault("a row of " + std::to_string(planesSeen + 1) + " planes where the configuration has " +
                std::to_string(planes));
        }
        Keep(*block, Colours(*block));
      }
    }
    ++planesSeen;
    if (lastPlane) {
      if (visit == nullptr) {
        // The buffer moves into the block, and the next one is reserved at the same size to spare
        // it growing again.
        const size_t capacity = pendingRow.capacity();
        block->rows.push_back(std::move(pendingRow));
        pendingRow = {};
        pendingRow.reserve(capacity);
      }
      pendingRow.clear();
      planesSeen = 0;
    }
  }

  void Command() {
    // ESC, the parameterised character and, for most, a group character.
    commandStart = at - 1;
    const char kind = s[at++];
    if (kind == '%' || kind == 'E') {
      while (at < s.size() && !std::isupper(static_cast<unsigned char>(s[at]))) ++at;
      ++at;
      return;
    }
    char group = 0;
    if (at < s.size() && std::islower(static_cast<unsigned char>(s[at]))) group = s[at++];
    // Commands sharing kind and group may be joined: a lowercase parameter goes on, an uppercase
    // one ends. In *v0a128b255c3I the first three set the components and the last stores 0x0080FF
    // in entry 3.
    for (;;) {
      size_t start = at;
      if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
      while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '.')) ++at;
      if (at >= s.size()) return;
      const long value = std::strtol(s.substr(start, at - start).c_str(), nullptr, 10);
      const char parameter = s[at++];
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(parameter)));
      const bool last = std::isupper(static_cast<unsigned char>(parameter)) != 0;
      // This may move at past binary data, so it has to run before the next parameter is looked
      // for.
      Parameter(kind, group, upper, value);
      if (last) return;
    }
  }

  void Parameter(char kind, char group, char parameter, long value) {
    const std::string key{kind, group, parameter};
    // Takes count bytes of binary data and moves at behind them. When the stream is shorter, at
    // goes to the end and scanning stops, since the next command cannot be located.
    auto data = [&](long count) -> const BYTE* {
      if (count < 0 || size_t(count) > s.size() - at) {
        Fault("data past the stream");
        at = s.size();
        return nullptr;
      }
      const BYTE* bytes = reinterpret_cast<const BYTE*>(s.data() + at);
      at += size_t(count);
      return bytes;
    };
    if (key == "*rS") {
      width = value;
    } else if (key == "*rA") {
      StartBlock();
    } else if (key == "*bM") {
      method = DWORD(value);
    } else if (key == "*bV" || key == "*bW") {
      // V carries a plane with more to come, W the last plane of the row. A count of 0 is still a
      // row: under method 3 it repeats the row above.
      if (const BYTE* bytes = data(value)) Row(bytes, size_t(value), parameter == 'W');
    } else if (key == "*gW") {
      const BYTE* bytes = data(value);
      // Byte 8 holds the method, hence at least 9 bytes. Once set, gui stays on for the rest of
      // the stream.
      if (bytes && value >= 9) {
        gui = true;
        method = bytes[8];
      }
    } else if (key == "*rU") {
      SimpleColour(value);
    } else if (key == "*vW") {
      if (const BYTE* bytes = data(value)) Configure(bytes, value);
    } else if (key == "*pP") {
      PushOrPop(value);
    } else if (key == "*vA" || key == "*vB" || key == "*vC") {
      components[parameter - 'A'] = DWORD(value) & 0xFF;
    } else if (key == "*vI") {
      PaletteEntry(value);
    } else if (key == "*vS") {
      // The foreground takes the entry's colour and keeps it when the palette changes.
      if (value >= 0 && value <= 255) foreground = palette.entries[size_t(value)];
    } else if (key == "*lO") {
      logicalOperation = value;
    } else if (key == "*vN") {
      sourceTransparent = value == 0;
    } else if (key == "*vP") {
      // The components arrive red, green, blue as the palette entries' do.
      transparentColour = components[0] << 16 | components[1] << 8 | components[2];
    } else if (parameter == 'W') {
      // The data is stepped over so that escape bytes inside it are not read as commands.
      data(value);  // patterns, fonts, glyphs
    }
  }

  void Run() {
    static const std::string kVectorLogicalOperation = "MC1,";
    while (at < s.size()) {
      // The logical operation holds in both languages: the vector language sets it as "MC1,n"
      // (none of its encoded numbers has these bytes).
      if (s.compare(at, kVectorLogicalOperation.size(), kVectorLogicalOperation) == 0) {
        at += kVectorLogicalOperation.size();
        const size_t start = at;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
        if (at > start) logicalOperation = std::strtol(s.substr(start, at - start).c_str(), nullptr, 10);
        continue;
      }
      // Bytes outside a sequence are passed over one by one, and an escape at the very end is
      // ignored.
      if (s[at++] != '\x1b') continue;
      if (at < s.size()) Command();
    }
  }
};

}  // namespace

ReadBack ReadRaster(const std::string& stream) {
  Reader reader{stream, nullptr};
  reader.Run();
  // Moved out: a whole page's rows, read back, run to hundreds of megabytes.
  return std::move(reader.result);
}

ReadBack ReadRaster(const std::string& stream, const RowVisitor& visit) {
  // The returned blocks carry row counts but neither rows nor colours, which went to the visitor
  // as they were decoded.
  Reader reader{stream, &visit};
  reader.Run();
  return std::move(reader.result);
}

}  // namespace langtest
