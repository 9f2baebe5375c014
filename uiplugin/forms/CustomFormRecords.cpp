/*
 * Converts custom form records between raw bytes and memory, and manages the heap blocks a form
 * with a name needs. Readers take untrusted lengths, so they check the size before they touch a
 * field, and they report bad input by returning false or an empty list. Names never travel in the
 * stored form; a record read back has a null name pointer until a caller supplies one.
 */
#include "uiplugin/model/CustomFormRecords.h"

#include <algorithm>
#include <cstring>

#include "common/diagnostics/VOZException.h"

void CustomFormDeleter::operator()(REGCUSTOMFORM* form) const {
  if (form == nullptr) return;
  // The name goes first because its pointer lives inside the struct freed next.
  if (form->fiForm.pName != nullptr) LocalFree(form->fiForm.pName);
  LocalFree(form);
}

namespace customforms {

namespace {

// Copies instead of casting, since the bytes may be unaligned; callers must have checked the
// bounds.
template <typename Value>
Value ReadAt(const BYTE* data, size_t offset) {
  Value value{};
  std::memcpy(&value, data + offset, sizeof(value));
  return value;
}

// Offsets of the 48-byte layout (a FORM_INFO_1 of the 64-bit layout and the state word).
constexpr size_t kFormInfoSize = 16;
constexpr size_t kFormInfoArea = 24;
constexpr size_t kFormInfoState = 40;
// Offsets of the 32-byte layout.
constexpr size_t kCompactSize = 4;
constexpr size_t kCompactArea = 12;
constexpr size_t kCompactState = 28;
constexpr size_t kListHeader = 4;

}  // namespace

OwnedCustomForm NewForm(const std::u16string& name, LPCWSTR classAndMethod, ULONG line) {
  OwnedCustomForm form(static_cast<REGCUSTOMFORM*>(LocalAlloc(LPTR, sizeof(REGCUSTOMFORM))));
  if (!form) ThrowVOZException(classAndMethod, line, E_OUTOFMEMORY, u"Allocation failed");
  form->fiForm.pName = static_cast<LPWSTR>(LocalAlloc(LPTR, NameChars * sizeof(WCHAR)));
  // On this throw, form already owns the struct and releases it.
  if (form->fiForm.pName == nullptr) ThrowVOZException(classAndMethod, line, E_OUTOFMEMORY, u"Allocation failed");
  // LPTR zeroed the block, so stopping at NameChars - 1 leaves a terminator.
  std::copy_n(name.begin(), std::min(name.size(), NameChars - 1), form->fiForm.pName);
  return form;
}

std::u16string NameOf(const REGCUSTOMFORM& form) {
  return form.fiForm.pName != nullptr ? std::u16string(form.fiForm.pName) : std::u16string();
}

bool ReadStoredForm(const BYTE* data, size_t size, REGCUSTOMFORM* form) {
  if (data == nullptr || form == nullptr || size != StoredBytes) return false;
  std::memcpy(form, data, StoredBytes);
  // A pointer value from storage means nothing in this process. Any name the caller's struct held
  // is overwritten, not freed.
  form->fiForm.pName = nullptr;
  return true;
}

std::vector<BYTE> StoredBytesOf(const REGCUSTOMFORM& form) {
  REGCUSTOMFORM stored = form;
  // Only the shallow copy loses its pointer; the caller's form keeps its name.
  stored.fiForm.pName = nullptr;
  std::vector<BYTE> bytes(StoredBytes);
  std::memcpy(bytes.data(), &stored, StoredBytes);
  return bytes;
}

bool ReadLegacyForm(const BYTE* data, size_t size, LegacyForm* form) {
  if (data == nullptr || form == nullptr) return false;
  size_t sizeAt = 0;
  size_t areaAt = 0;
  size_t stateAt = 0;
  if (size == LegacyFormInfoBytes) {
    sizeAt = kFormInfoSize;
    areaAt = kFormInfoArea;
    stateAt = kFormInfoState;
  } else if (size == LegacyCompactBytes) {
    sizeAt = kCompactSize;
    areaAt = kCompactArea;
    stateAt = kCompactState;
  } else {
    return false;
  }
  form->size = ReadAt<SIZEL>(data, sizeAt);
  form->imageableArea = ReadAt<RECTL>(data, areaAt);
  form->state = ReadAt<WORD>(data, stateAt);
  return true;
}

std::vector<CarriedPaper> ReadCarriedPapers(const BYTE* data, size_t size) {
  std::vector<CarriedPaper> papers;
  if (data == nullptr || size < kListHeader) return papers;
  // Clamping comes before the size check: a count of 500 becomes 10 and needs 4 + 10 * 72 = 724
  // bytes.
  const size_t count = std::min<size_t>(ReadAt<WORD>(data, 0), MaxCarriedPapers);
  if (size < kListHeader + count * sizeof(CUSTOMPAPERENTRY)) return papers;
  for (size_t index = 0; index < count; ++index) {
    const auto entry = ReadAt<CUSTOMPAPERENTRY>(data, kListHeader + index * sizeof(CUSTOMPAPERENTRY));
    // The search stops before the last character, so an unterminated 32-character name yields 31.
    const size_t chars = std::find(std::begin(entry.wchName), std::end(entry.wchName) - 1, u'\0') - entry.wchName;
    papers.push_back({std::u16string(entry.wchName, chars), entry.lWidth, entry.lLength});
  }
  return papers;
}

void WriteCarriedPaper(CUSTOMPAPERLIST* list, size_t index, const std::u16string& name, LONG width, LONG length) {
  if (list == nullptr || index >= MaxCarriedPapers) return;
  CUSTOMPAPERENTRY& entry = list->entries[index];
  // Clears leftovers of a longer earlier name and supplies the terminator. The list's wCount is
  // left to the caller.
  std::fill(std::begin(entry.wchName), std::end(entry.wchName), u'\0');
  std::copy_n(name.begin(), std::min<size_t>(name.size(), std::size(entry.wchName) - 1), entry.wchName);
  entry.lWidth = width;
  entry.lLength = length;
}

}  // namespace customforms
