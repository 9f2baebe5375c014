// The media cache of the printer's per-user registry key as any values: "MediaInfoCount" and the
// "MediaInfo<n>" records, served through the wrapper's own registry operations. The cached list
// is taken exactly when the count and every record up to it have their sizes, and is then the
// records as stored, their texts cut to their fields; any other cache gives the data file's list
// (empty here: the wrapper has no printer).
// Every entry is described and copied within its fields.
//
// Input: [0] count present (bit 0), with a wrong size (bit 1); [1..4] the count; then the records,
// 660 bytes each, the last one possibly shorter (at most 12 records).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/hostio/CHstIOWrapper.h"

namespace {

constexpr size_t kMaxRecords = 12;

void Check(bool promise) {
  if (!promise) abort();
}

// A wrapper whose registry is a map of values. It has no printer, so the data file gives no
// inputs and a printer query fails at once.
class CacheOnlyWrapper : public CHstIOWrapper {
 public:
  CacheOnlyWrapper() : CHstIOWrapper(nullptr) {}

  BOOL GetDataFromRegistry(HANDLE, LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) override {
    const auto found = m_values.find(std::u16string(keyName) + u"\\" + valueName);
    if (found == m_values.end()) return FALSE;
    // A zero-initialised local-heap block, as the registry hands it out.
    *size = static_cast<DWORD>(found->second.size());
    *data = static_cast<BYTE*>(LocalAlloc(LPTR, std::max<size_t>(*size, 1)));
    Check(*data != nullptr);
    std::copy(found->second.begin(), found->second.end(), *data);
    return TRUE;
  }

  BOOL WriteIntoRegistry(HANDLE, int, LPCWSTR keyName, LPCWSTR valueName, const BYTE* data, DWORD size,
                         DWORD) override {
    m_values[std::u16string(keyName) + u"\\" + valueName] = std::vector<BYTE>(data, data + size);
    return TRUE;
  }

  void Store(LPCWSTR valueName, const void* data, size_t size) {
    WriteIntoRegistry(nullptr, 1, CacheKey, valueName, static_cast<const BYTE*>(data), static_cast<DWORD>(size), 0);
  }

 private:
  std::map<std::u16string, std::vector<BYTE>> m_values;
};

std::u16string RecordName(size_t index) {
  std::u16string name = CHstIOWrapper::RecordValuePrefix;
  for (char digit : std::to_string(index)) name.push_back(static_cast<char16_t>(digit));
  return name;
}

// A text field's characters up to its terminator, at most one less than the field holds.
std::u16string FieldText(const WCHAR* field, size_t chars) {
  size_t length = 0;
  while (length + 1 < chars && field[length] != 0) ++length;
  return std::u16string(field, length);
}

bool IsTerminated(const WCHAR* field, size_t chars) { return std::find(field, field + chars, 0) != field + chars; }

bool SameRecord(const _TMediaInfo& a, const _TMediaInfo& b) {
  return a.lInputSourceOptionId == b.lInputSourceOptionId && a.lWidth == b.lWidth && a.lLength == b.lLength &&
         a.lMediaId == b.lMediaId && a.dwInputKind == b.dwInputKind && a.dwCalibrationState == b.dwCalibrationState &&
         a.dwProtected == b.dwProtected && a.dwLoaded == b.dwLoaded && a.dwAvailable == b.dwAvailable &&
         a.dwInputIndex == b.dwInputIndex &&
         FieldText(a.szMediaName, MEDIA_NAME_CHARS) == FieldText(b.szMediaName, MEDIA_NAME_CHARS) &&
         FieldText(a.szCategory, MEDIA_CATEGORY_CHARS) == FieldText(b.szCategory, MEDIA_CATEGORY_CHARS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const bool countPresent = data[0] & 1;
  const bool countMisSized = data[0] & 2;
  DWORD count = 0;
  std::memcpy(&count, data + 1, 4);
  data += 5;
  size -= 5;

  CacheOnlyWrapper wrapper;
  if (countPresent) wrapper.Store(CHstIOWrapper::CountValue, &count, countMisSized ? 2 : 4);
  std::vector<_TMediaInfo> stored;
  for (size_t index = 0; index < kMaxRecords && size > 0; ++index) {
    const size_t recordSize = std::min(size, sizeof(_TMediaInfo));
    wrapper.Store(RecordName(index).c_str(), data, recordSize);
    if (recordSize == sizeof(_TMediaInfo)) {
      stored.emplace_back();
      std::memcpy(&stored.back(), data, sizeof(_TMediaInfo));
    }
    data += recordSize;
    size -= recordSize;
  }
  wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampFail);
  wrapper.SetBidiTimestamp(FALSE, CHstIOWrapper::TimestampSuccess);
  wrapper.InitBidi();

  const bool cached = countPresent && !countMisSized && count <= stored.size();
  Check(wrapper.IsUpdated() == cached);
  const std::vector<_TMediaInfo>& list = wrapper.Medias();
  const std::vector<_TMediaInfo> expected =
      cached ? std::vector<_TMediaInfo>(stored.begin(), stored.begin() + count) : std::vector<_TMediaInfo>();
  Check(wrapper.MediaCount() == expected.size() && list.size() == expected.size());
  bool calibration = false;
  for (size_t index = 0; index < list.size(); ++index) {
    Check(SameRecord(expected[index], list[index]));
    Check(IsTerminated(list[index].szMediaName, MEDIA_NAME_CHARS) &&
          IsTerminated(list[index].szCategory, MEDIA_CATEGORY_CHARS));
    calibration |=
        list[index].dwLoaded != 0 && (list[index].dwCalibrationState == 1 || list[index].dwCalibrationState == 2);
  }
  Check(wrapper.NeedsCalibration() == calibration);

  for (const _TMediaInfo& entry : list) {
    auto copy = std::make_unique<_TMediaInfo>();
    Check(wrapper.GetMediaForInputSource(entry.lInputSourceOptionId, copy.get()) == 0);
    const auto first = std::find_if(list.begin(), list.end(), [&](const _TMediaInfo& other) {
      return other.lInputSourceOptionId == entry.lInputSourceOptionId;
    });
    Check(SameRecord(*copy, *first));
  }
  // Without the printer's data file no entry can be described, but none is read past either.
  for (DWORD index = 0; index <= list.size(); ++index) {
    std::u16string text;
    DWORD isProtected = 0;
    Check(wrapper.DWGetMedia(index, CHstIOWrapper::UnitInches, text, &isProtected) != 0);
  }
  // The description looked for a data file on the thread's connection; the thread ends here.
  Database::RemoveAndCloseConnection();
  return 0;
}
