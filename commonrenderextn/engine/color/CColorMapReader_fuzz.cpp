// A colour-map file as any bytes, read through the engine's file reader. A refused map leaves no
// map; tone curves alone never reach 255 before their last entry; a loaded block's tables and
// neutral table are exactly the file's bytes where its index and header (read independently
// here) put them, inside the file; and the loaded map transforms every colour reading only its
// own tables, RGB maps leaving the fourth byte clear.
//
// Input: [0] block (0 tone curves only, 1-32 a block, 33 beyond the index); [1] neutral selector;
// [2] gray (bit 0), mean (bit 1); then the file.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TemporaryRoot.h"
#include "engine/color/CColorMapReader.h"
#include "engine/color/ColorMapTransform.h"
#include "engine/file/CDrvFile.h"

namespace {

constexpr WCHAR kFolder[] = u"C:\\maps";
constexpr WCHAR kPath[] = u"C:\\maps\\fuzz.dat";

void Check(bool promise) {
  if (!promise) abort();
}

void WriteMapFile(const uint8_t* data, size_t size) {
  HANDLE file = CreateFileW(kPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE);
  DWORD written = 0;
  Check(size == 0 || (::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size));
  CloseHandle(file);
}

DWORD BigEndianAt(const std::vector<BYTE>& file, size_t at) {
  return DWORD{file[at]} << 24 | DWORD{file[at + 1]} << 16 | DWORD{file[at + 2]} << 8 | file[at + 3];
}

// The bytes [at, at + count) of the file, which must hold them.
bool FileHolds(const std::vector<BYTE>& file, ULONGLONG at, ULONGLONG count, const BYTE* bytes) {
  return at + count <= file.size() && std::memcmp(file.data() + at, bytes, count) == 0;
}

// What the block's header says: table count, axes and points, from the magic's byte order.
struct Header {
  bool bigEndian;
  const BYTE* bytes;
  DWORD Field(DWORD offset) const {
    return bigEndian ? DWORD{bytes[offset]} << 8 | bytes[offset + 1] : bytes[offset] | DWORD{bytes[offset + 1]} << 8;
  }
};

void CheckLoadedBlock(const std::vector<BYTE>& file, DWORD block, WORD selector, const _TColorMap& map) {
  const DWORD offset = BigEndianAt(file, 4 * block);
  Check(ULONGLONG{offset} + CColorMapReader::kHeaderBytes <= file.size());
  const Header header{file[offset] == 'C', file.data() + offset};
  const DWORD tables = header.Field(50);
  Check(tables == map.wTableCount && (tables == 3 || tables == 4));
  Check(header.Field(52) == 3);
  ULONGLONG tableSize = 1;
  for (DWORD axis = 0; axis < 3; ++axis) {
    const DWORD points = header.Field(6 + 2 * axis);
    Check(points >= 17);
    tableSize *= axis == 0 && header.Field(56) == 2 ? (points + 7) / 8 : points;
  }
  for (DWORD t = 0; t < tables; ++t) {
    Check(map.apTables[t] != nullptr);
    Check(
        FileHolds(file, ULONGLONG{offset} + CColorMapReader::kHeaderBytes + t * tableSize, tableSize, map.apTables[t]));
  }
  if (map.pNeutral) {
    Check(tables == 3 && selector != 0);
    Check(FileHolds(file, BigEndianAt(file, 4 * (selector + block)), _TColorMap::kNeutralEntries, map.pNeutral));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!standin::testing::UseTemporaryRootForProcess()) return 1;
  CreateDirectoryW(kFolder, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  CColorMapReader::_TRequest request;
  request.lBlockIndex = static_cast<LONG>(data[0] % 34) - 1;
  request.wNeutralSelector = data[1];
  request.bGray = data[2] & 1;
  request.bMean = (data[2] & 2) != 0;
  const std::vector<BYTE> file(data + 3, data + size);
  WriteMapFile(file.data(), file.size());

  CDrvFile reader(kPath, CDrvFile::kRead);
  Check(reader.ReOpen() && reader.GetSize() == file.size());
  _TColorMap* map = reinterpret_cast<_TColorMap*>(1);
  const DWORD result = CColorMapReader::Load(&reader, request, &map);
  Check((result == CColorMapReader::kOk) == (map != nullptr));
  if (!map) return 0;
  if (request.lBlockIndex == -1) {
    for (const auto& curve : map->abCurves)
      for (int x = 0; x < 255; ++x) Check(curve[x] != 255);
  }
  const bool lookup = request.lBlockIndex >= 0 && !request.bGray;
  Check(map->HasLookup() == lookup);
  if (lookup) CheckLoadedBlock(file, static_cast<DWORD>(request.lBlockIndex), request.wNeutralSelector, *map);
  // Grid corners and grays, through the transform of the map's output.
  for (DWORD r = 0; r < 256; r += 51)
    for (DWORD g = 0; g < 256; g += 51)
      for (DWORD b = 0; b < 256; b += 17) {
        DWORD colour = r | g << 8 | b << 16;
        if (map->wTableCount == 4) {
          ColorMapTransformCMYK(map, &colour);
        } else {
          ColorMapTransformRGB(map, &colour);
          Check((colour & 0xFF000000u) == 0);
        }
      }
  _TColorMap::Destroy(map);
  return 0;
}
