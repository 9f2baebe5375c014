// A driver cabinet as any bytes, through the data-file acquisition: the product data member and
// the services-links member are extracted, the extracted data file is judged, and the links are
// merged into it. An extracted member is exactly the member's bytes (read independently here from
// a cabinet that stores its folder uncompressed); a member that is not extracted leaves no file;
// a data file is usable exactly when it opens and holds the product's three tables; the merge
// never makes a data file, keeps a usable one usable, and leaves its links table either as it was
// or as the links file's.
//
// Input: [0] block checksums cleared (bit 0), so that changed bytes still extract; then the
// cabinet. Seeds hold the data member "LX44.zdf" and the links member "lx44link.zdf".
#include <windows.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "TemporaryRoot.h"
#include "common/zdf/CZDFManager.h"
#include "common/zdf/CZDFPipeline.h"
#include "common/zdf/CZoruCabExtraction.h"
#include "standin/Paths.h"

namespace {

constexpr WCHAR kCabinet[] = u"C:\\Windows\\Temp\\driver.cab";
constexpr WCHAR kDataFile[] = u"C:\\Windows\\Temp\\data.zdf";
constexpr WCHAR kLinksFile[] = u"C:\\Windows\\Temp\\links.zdf";
constexpr char kDataMember[] = "LX44.zdf";
constexpr char kLinksMember[] = "lx44link.zdf";

using Bytes = std::vector<BYTE>;

void Check(bool promise) {
  if (!promise) abort();
}

void WriteWholeFile(LPCWSTR path, const Bytes& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE);
  DWORD written = 0;
  Check(bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                          written == bytes.size()));
  CloseHandle(file);
}

std::optional<Bytes> ReadWholeFile(LPCWSTR path) {
  HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  Bytes bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  const bool whole = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                                       read == bytes.size());
  CloseHandle(file);
  Check(whole);
  return bytes;
}

// The cabinet format, read from its description: a header, folders, files and data blocks.
class Cabinet {
 public:
  explicit Cabinet(const Bytes& bytes) : m_bytes(bytes) {}

  // The member's bytes when the cabinet is one this reading covers (one cabinet of its set, the
  // member's folder stored uncompressed, names unique) and holds them; nothing otherwise.
  std::optional<Bytes> StoredMember(const std::string& wanted) const {
    size_t at = 36;
    if (m_bytes.size() < at || std::memcmp(m_bytes.data(), "MSCF", 4) != 0) return std::nullopt;
    const DWORD filesAt = U32(16);
    const WORD folders = U16(26), files = U16(28), flags = U16(30);
    if (flags & 0x3) return std::nullopt;  // part of a set of cabinets
    size_t folderReserve = 0, dataReserve = 0;
    if (flags & 0x4) {
      if (!Has(at, 4)) return std::nullopt;
      const WORD headerReserve = U16(at);
      folderReserve = m_bytes[at + 2];
      dataReserve = m_bytes[at + 3];
      at += 4 + headerReserve;
    }
    std::optional<Bytes> found;
    size_t fileAt = filesAt;
    for (WORD f = 0; f < files; ++f) {
      if (!Has(fileAt, 16)) return std::nullopt;
      const DWORD size = U32(fileAt), offset = U32(fileAt + 4);
      const WORD folder = U16(fileAt + 8);
      const size_t nameAt = fileAt + 16;
      const void* end = std::memchr(m_bytes.data() + std::min(nameAt, m_bytes.size()), 0,
                                    m_bytes.size() - std::min(nameAt, m_bytes.size()));
      if (!end) return std::nullopt;
      const std::string name(reinterpret_cast<const char*>(m_bytes.data() + nameAt));
      fileAt = nameAt + name.size() + 1;
      // Names outside ASCII may match in ways of their own.
      for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      }
      if (strcasecmp(name.c_str(), wanted.c_str()) != 0) continue;
      if (found || folder >= folders) return std::nullopt;
      const std::optional<Bytes> stream = FolderStream(at + folder * (8 + folderReserve), dataReserve);
      if (!stream || ULONGLONG{offset} + size > stream->size()) return std::nullopt;
      found = Bytes(stream->begin() + offset, stream->begin() + offset + size);
    }
    return found;
  }

  // Clears the checksum of every data block of every folder.
  static void ClearChecksums(Bytes& bytes) {
    Cabinet cabinet(bytes);
    if (bytes.size() < 36 || std::memcmp(bytes.data(), "MSCF", 4) != 0) return;
    size_t at = 36, folderReserve = 0, dataReserve = 0;
    const WORD flags = cabinet.U16(30);
    if (flags & 0x4) {
      if (!cabinet.Has(at, 4)) return;
      folderReserve = bytes[at + 2];
      dataReserve = bytes[at + 3];
      at += 4 + cabinet.U16(at);
    }
    if (flags & 0x3) return;
    for (WORD folder = 0; folder < cabinet.U16(26); ++folder) {
      const size_t folderAt = at + folder * (8 + folderReserve);
      if (!cabinet.Has(folderAt, 8)) return;
      size_t blockAt = cabinet.U32(folderAt);
      for (WORD block = 0; block < cabinet.U16(folderAt + 4) && cabinet.Has(blockAt, 8); ++block) {
        std::memset(bytes.data() + blockAt, 0, 4);
        blockAt += 8 + dataReserve + cabinet.U16(blockAt + 4);
      }
    }
  }

 private:
  std::optional<Bytes> FolderStream(size_t folderAt, size_t dataReserve) const {
    if (!Has(folderAt, 8) || U16(folderAt + 6) != 0) return std::nullopt;  // stored only
    Bytes stream;
    size_t blockAt = U32(folderAt);
    for (WORD block = 0; block < U16(folderAt + 4); ++block) {
      if (!Has(blockAt, 8)) return std::nullopt;
      const WORD size = U16(blockAt + 4), uncompressed = U16(blockAt + 6);
      const size_t dataAt = blockAt + 8 + dataReserve;
      if (size != uncompressed || !Has(dataAt, size)) return std::nullopt;
      stream.insert(stream.end(), m_bytes.begin() + dataAt, m_bytes.begin() + dataAt + size);
      blockAt = dataAt + size;
    }
    return stream;
  }

  bool Has(size_t at, size_t count) const { return at <= m_bytes.size() && count <= m_bytes.size() - at; }
  WORD U16(size_t at) const { return static_cast<WORD>(m_bytes[at] | m_bytes[at + 1] << 8); }
  DWORD U32(size_t at) const { return U16(at) | DWORD{U16(at + 2)} << 16; }

  const Bytes& m_bytes;
};

// Rows of a table as text, or nothing when the file or the table cannot be read whole.
std::optional<std::string> Rows(LPCWSTR path, const char* sql) {
  sqlite3* db = nullptr;
  std::optional<std::string> rows;
  if (sqlite3_open_v2(standin::HostPath(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::string text;
    auto collect = [](void* out, int columns, char** values, char**) {
      for (int i = 0; i < columns; ++i)
        *static_cast<std::string*>(out) += std::string(values[i] ? values[i] : "\x01") + '\x02';
      *static_cast<std::string*>(out) += '\x03';
      return 0;
    };
    if (sqlite3_exec(db, sql, collect, &text, nullptr) == SQLITE_OK) rows = text;
  }
  sqlite3_close(db);
  return rows;
}

// Pages that check out and the driver's tables, each with rows.
bool HoldsProductTables(LPCWSTR path) {
  if (Rows(path, "PRAGMA quick_check") != std::optional<std::string>("ok\x02\x03")) return false;
  for (const std::string table : {"PRODUCT_DATA", "CAP_FEATURES_INFO", "CAP_OPTIONS_INFO", "FDT4115"}) {
    if (Rows(path, ("SELECT count(*) > 0 FROM " + table).c_str()) != std::optional<std::string>("1\x02\x03")) {
      return false;
    }
  }
  return true;
}

std::string Utf8(LPCWSTR path) {
  char utf8[CZDFPipeline::PathBytes] = {};
  Check(WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof(utf8), nullptr, nullptr) != 0);
  return utf8;
}

void ExtractMember(const Bytes& cabinet, const char* member, LPCWSTR target) {
  DeleteFileW(target);
  WCHAR name[32] = {};
  for (size_t i = 0; member[i]; ++i) name[i] = static_cast<WCHAR>(member[i]);
  // Any answer will do: the fuzzer looks for bad accesses.
  static_cast<void>(CZoruCabExtraction().ExtractFile(name, target, kCabinet));
  const std::optional<Bytes> extracted = ReadWholeFile(target);
  const std::optional<Bytes> stored = Cabinet(cabinet).StoredMember(member);
  if (extracted && stored) Check(*extracted == *stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!standin::testing::UseTemporaryRootForProcess()) return 1;
  CreateDirectoryW(u"C:\\Windows", nullptr);
  CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Bytes cabinet(data + 1, data + size);
  if (data[0] & 1) Cabinet::ClearChecksums(cabinet);
  WriteWholeFile(kCabinet, cabinet);

  ExtractMember(cabinet, kDataMember, kDataFile);
  ExtractMember(cabinet, kLinksMember, kLinksFile);

  const bool dataExtracted = ReadWholeFile(kDataFile).has_value();
  const bool usable = CZDFManager::IsUsableDataFile(kDataFile);
  Check(usable == (dataExtracted && HoldsProductTables(kDataFile)));

  constexpr char kLinks[] = "SELECT * FROM PRINTER_SERVICES_LINK";
  const std::optional<std::string> before = Rows(kDataFile, kLinks);
  const std::optional<std::string> offered = Rows(kLinksFile, kLinks);
  CZDFPipeline(Utf8(kDataFile).c_str(), kCabinet, nullptr).CopyTablesFromAuxDB(kLinksFile, {"PRINTER_SERVICES_LINK"});
  Check(ReadWholeFile(kDataFile).has_value() == dataExtracted);
  if (usable) Check(CZDFManager::IsUsableDataFile(kDataFile));
  const std::optional<std::string> after = Rows(kDataFile, kLinks);
  Check(after == before || (offered && after == offered));
  return 0;
}
