/*
 * Builds a colour map in stages: tone curves first, then, for a numbered block, the file's index,
 * the block's header, strides and output tables, and last the neutral table. Load owns the
 * structure throughout. LoadBlock and LoadNeutral hang their allocations on it and return a code,
 * so a failure halfway needs no cleanup of their own. LoadBlock checks the header's sizes against
 * each other and the file size before it allocates, because strides and tables are later indexed
 * without the header at hand.
 */
#include "engine/color/CColorMapReader.h"

#include <new>

#include "common/diagnostics/ZLog.h"
#include "engine/file/CDrvFile.h"

namespace {

// Offsets count from the start of a block. A descriptor holds 16-bit point counts, one per axis,
// so table 2, axis 1 lies at 6 + 8 * 2 + 2 * 1 = 24.
constexpr DWORD kDescriptorOffset = 6;
constexpr DWORD kDescriptorBytes = 8;
constexpr DWORD kTableCountOffset = 50;
constexpr DWORD kDimensionCountOffset = 52;
constexpr DWORD kKindOffset = 56;
constexpr DWORD kMaxDimensions = 4;

// Each byte is widened before its shift; as a promoted int, a first byte of 0x80 or more would be
// shifted into the sign bit.
DWORD BigEndian32(const BYTE* p) { return DWORD{p[0]} << 24 | DWORD{p[1]} << 16 | DWORD{p[2]} << 8 | p[3]; }

// The 512-byte block header, its 16-bit fields in the byte order its magic announces.
class BlockHeader {
 public:
  explicit BlockHeader(const BYTE* bytes) : m_bytes(bytes) {}

  // Must run before Field, which relies on the byte order found here. The bytes 43 49 53 20 mean
  // high byte first, 20 53 49 43 low byte first.
  bool ReadMagic() {
    const DWORD big = BigEndian32(m_bytes);
    const DWORD little = DWORD{m_bytes[0]} | DWORD{m_bytes[1]} << 8 | DWORD{m_bytes[2]} << 16 | DWORD{m_bytes[3]} << 24;
    if (big == CColorMapReader::kMagic) {
      m_bigEndian = true;
      return true;
    }
    m_bigEndian = false;
    return little == CColorMapReader::kMagic;
  }

  WORD Field(DWORD offset) const {
    return m_bigEndian ? static_cast<WORD>(m_bytes[offset] << 8 | m_bytes[offset + 1])
                       : static_cast<WORD>(m_bytes[offset] | m_bytes[offset + 1] << 8);
  }
  WORD Dimension(DWORD table, DWORD axis) const {
    return Field(kDescriptorOffset + kDescriptorBytes * table + 2 * axis);
  }
  WORD Kind(DWORD table) const { return Field(kKindOffset + 2 * table); }

 private:
  const BYTE* m_bytes;
  bool m_bigEndian = true;
};

// Logs the block counted from 1, as map numbers are, so index 0 appears as block 1.
DWORD Corrupt(LONG block, LPCWSTR reason) {
  ZLogMessage(LogLevel::Error, u"CColorMapReader::Load", __LINE__, u"Color map block %d refused: %s", block + 1,
              reason);
  return CColorMapReader::kCorrupt;
}

// A seek that ends elsewhere and a read that comes up short both count as failure, so a caller
// never goes on with a partly filled buffer.
bool ReadExactly(CDrvFile& file, DWORD position, void* buffer, DWORD bytes) {
  return file.SetPosition(position) && file.GetPosition() == position && file.Read(buffer, bytes) == bytes;
}

}  // namespace

DWORD CColorMapReader::Load(CDrvFile* file, const _TRequest& request, _TColorMap** map) {
  *map = nullptr;
  // Gray requests use the curves alone, so they get no cache, grid or neutral table. Their block
  // number and the file's index are still checked.
  const bool lookup = request.lBlockIndex != -1 && !request.bGray;
  _TColorMap* built = new (std::nothrow) _TColorMap();
  if (!built) return kNoMemoryForMap;
  if (lookup) {
    built->pCache = new (std::nothrow) _TColorMap::_TCacheEntry[_TColorMap::kCacheEntries];
    if (!built->pCache) {
      _TColorMap::Destroy(built);
      return kNoMemoryForMap;
    }
    built->ResetCache();
  }
  tonecurves::Build(built->abCurves, request.lGamma, request.curves, request.bGray, request.bMean);

  DWORD code = kOk;
  if (request.lBlockIndex == -1) {
    // Tone curves alone never reach 255 below the last entry.
    for (auto& curve : built->abCurves)
      for (int x = 0; x < 255; ++x)
        if (curve[x] == 255) curve[x] = 254;
  } else if (request.lBlockIndex < 0 || static_cast<DWORD>(request.lBlockIndex) >= kMaxMaps) {
    code = Corrupt(request.lBlockIndex, u"no such block");
  } else if (!file || !file->IsOpen()) {
    code = kCannotOpen;
  } else {
    BYTE index[kIndexBytes];
    if (!ReadExactly(*file, 0, index, kIndexBytes)) {
      code = Corrupt(request.lBlockIndex, u"short index");
    } else {
      if (lookup) code = LoadBlock(*file, index, request, *built);
      // LoadBlock sets the table count only on success, so this test is meaningful only after kOk.
      // Four-table maps take no neutral table.
      if (code == kOk && built->wTableCount == 3 && built->HasLookup())
        code = LoadNeutral(*file, index, request, *built);
    }
  }
  if (code != kOk) {
    _TColorMap::Destroy(built);
    return code;
  }
  *map = built;
  return kOk;
}

DWORD CColorMapReader::LoadBlock(CDrvFile& file, const BYTE* index, const _TRequest& request, _TColorMap& map) {
  const LONG block = request.lBlockIndex;
  const DWORD blockOffset = BigEndian32(index + 4 * block);
  BYTE headerBytes[kHeaderBytes];
  if (!ReadExactly(file, blockOffset, headerBytes, kHeaderBytes)) return Corrupt(block, u"short header");
  BlockHeader header(headerBytes);
  if (!header.ReadMagic()) return Corrupt(block, u"bad magic");

  const DWORD dimensions = header.Field(kDimensionCountOffset);
  const DWORD tables = header.Field(kTableCountOffset);
  // Comes before the shape loop: a fifth axis would be read from the next table's descriptor.
  if (dimensions >= kMaxDimensions) return Corrupt(block, u"too many dimensions");
  if (tables != 3 && tables != 4) return Corrupt(block, u"table count");
  // Every output table is read through the same strides: all must have table 0's shape.
  for (DWORD t = 1; t < tables; ++t) {
    for (DWORD axis = 0; axis < dimensions; ++axis) {
      if (header.Dimension(t, axis) != header.Dimension(0, axis)) return Corrupt(block, u"table shapes differ");
    }
  }
  const ULONGLONG size0 = header.Dimension(0, 0);
  ULONGLONG tableSize = 1;
  for (DWORD axis = 0; axis < dimensions; ++axis) {
    const ULONGLONG points = header.Dimension(0, axis);
    // Packing shrinks only the first axis: 17 points take (17 + 7) / 8 = 3 bytes, so a 17-point
    // cube needs 3 * 17 * 17 = 867 bytes instead of 4913.
    tableSize *= (axis == 0 && header.Kind(0) == kPackedKind) ? (points + 7) / 8 : points;
  }
  WORD shift = 0;
  // Counts the halvings down to 1, the whole part of the base-2 logarithm: 16 to 31 points give 4,
  // 32 gives 5 and is refused. Sixteen points pass here and fail the minimum below.
  for (ULONGLONG s = size0; s > 1; s >>= 1) ++shift;
  if (shift != kGridShift) return Corrupt(block, u"grid size");
  // The interpolation needs a three-axis grid with a point beyond every cell, inside the table.
  if (dimensions != 3) return Corrupt(block, u"grid needs three axes");
  const ULONGLONG size1 = header.Dimension(0, 1);
  const ULONGLONG size2 = header.Dimension(0, 2);
  if (size0 < kMinGridPoints || size1 < kMinGridPoints || size2 < kMinGridPoints)
    return Corrupt(block, u"grid too small");
  // Uses the same strides as the arrays built below. For 17 points on each axis it is 16 * 289 +
  // 16 * 17 + 16 = 4912, the last byte of a 4913-byte table.
  const ULONGLONG farthest = (kMinGridPoints - 1) * size0 * size1 + (kMinGridPoints - 1) * size1 + (kMinGridPoints - 1);
  if (farthest >= tableSize) return Corrupt(block, u"table smaller than its strides");
  // Summed in 64 bits so that large axis counts cannot wrap, and tested before the allocations so
  // that a header cannot ask for more than the file holds.
  if (ULONGLONG{blockOffset} + kHeaderBytes + tableSize * tables > file.GetSize())
    return Corrupt(block, u"tables beyond the end of the file");

  map.pStride1 = new (std::nothrow) DWORD[size0];
  map.pStride2 = new (std::nothrow) DWORD[size1];
  if (!map.pStride1 || !map.pStride2) return kNoMemoryForTables;
  // With 17 points per axis, point (2, 3, 4) is at 2 * 289 + 3 * 17 + 4 = 633.
  for (DWORD i = 0; i < size0; ++i) map.pStride1[i] = static_cast<DWORD>(i * size0 * size1);
  for (DWORD i = 0; i < size1; ++i) map.pStride2[i] = static_cast<DWORD>(i * size1);

  for (DWORD t = 0; t < tables; ++t) {
    map.apTables[t] = new (std::nothrow) BYTE[tableSize];
    if (!map.apTables[t]) return kNoMemoryForTables;
    const DWORD position = static_cast<DWORD>(blockOffset + kHeaderBytes + tableSize * t);
    if (!ReadExactly(file, position, map.apTables[t], static_cast<DWORD>(tableSize)))
      return Corrupt(block, u"short table");
  }
  map.wGridShift = shift;
  map.wTableCount = static_cast<WORD>(tables);
  return kOk;
}

DWORD CColorMapReader::LoadNeutral(CDrvFile& file, const BYTE* index, const _TRequest& request, _TColorMap& map) {
  if (request.wNeutralSelector == 0) return kOk;
  // The selector is an offset added to the block index: selector 32 with block index 0 reads entry
  // 32, and the last usable entry is 63.
  const DWORD entry = DWORD{request.wNeutralSelector} + static_cast<DWORD>(request.lBlockIndex);
  if (entry >= kIndexEntries) return Corrupt(request.lBlockIndex, u"neutral table outside the index");
  const DWORD offset = BigEndian32(index + 4 * entry);
  // A zero entry means the block has no neutral table; the map is still good and pNeutral stays
  // unset.
  if (offset == 0) return kOk;
  map.pNeutral = new (std::nothrow) BYTE[_TColorMap::kNeutralEntries];
  if (!map.pNeutral) return kNoMemoryForTables;
  if (!ReadExactly(file, offset, map.pNeutral, _TColorMap::kNeutralEntries))
    return Corrupt(request.lBlockIndex, u"short neutral table");
  return kOk;
}
