#include "uiplugin/printschema/PrivateDmJobPin.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/CSettingsHelper.h"
#include "common/settings/TAnyKey.h"

namespace {

DWORD DwordAt(const BYTE* bytes) {
  DWORD value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

void PutDword(BYTE* bytes, DWORD value) { std::memcpy(bytes, &value, sizeof(value)); }

// A block whose settings the importer reads. Blocks without settings (the default block) and spoilt
// ones are passed over without the importer's complaints: a ticket may carry any block.
bool IsReadable(const _TPrivateDm& block) {
  return block.cbPayload != 0 && block.tPayload.dwVocabularyVersion == SETTINGS_VOCABULARY_VERSION &&
         IsPrivateDmChecksumValid(&block) && CZoruPrivateDevmodeSettingsImporter::IsReadableBlock(&block);
}

// Where a set key's value lies in the data area of a readable block; nothing for a key not set.
std::optional<DWORD> ValueOffset(const _TPrivateDmDatabase& payload, DWORD type, DWORD key) {
  const _TActiveValuesHeader& header = payload.atActiveValues[type];
  if (key >= header.nKeys) return std::nullopt;
  const _TBitArray bits{header.nKeys, header.cbBitArray, const_cast<BYTE*>(payload.abData + header.ibBitArray)};
  if (!CSettingsHelper::IsBitSet(bits, key)) return std::nullopt;
  const DWORD width = type == EKeyType_String || type == EKeyType_Data ? sizeof(_TPrivateDmValueEntry) : 4;
  return header.ibValues + CSettingsHelper::CountSetBitsBelow(bits, key) * width;
}

// The PIN's entry and its text, as the importer would take them: a text inside the data area that
// ends with its first NUL.
struct PinText {
  DWORD entry;  // offset of the {length, offset} entry
  DWORD ib;
  DWORD cb;
  std::u16string text;
};

std::optional<PinText> FindPinText(const _TPrivateDm& block) {
  if (!IsReadable(block)) return std::nullopt;
  const _TPrivateDmDatabase& payload = block.tPayload;
  const std::optional<DWORD> entry = ValueOffset(payload, EKeyType_String, PrivateDmJobPin::PinKey);
  if (!entry) return std::nullopt;
  PinText found{*entry, DwordAt(payload.abData + *entry + 4), DwordAt(payload.abData + *entry), {}};
  if (found.cb < sizeof(WCHAR) || found.cb % sizeof(WCHAR) != 0 || found.ib >= payload.cbData ||
      found.cb > payload.cbData - found.ib) {
    return std::nullopt;
  }
  for (DWORD ib = found.ib; ib + sizeof(WCHAR) < found.ib + found.cb; ib += sizeof(WCHAR)) {
    WCHAR character;
    std::memcpy(&character, payload.abData + ib, sizeof(character));
    if (character == 0) return std::nullopt;
    found.text.push_back(character);
  }
  WCHAR last;
  std::memcpy(&last, payload.abData + found.ib + found.cb - sizeof(WCHAR), sizeof(last));
  if (last != 0) return std::nullopt;
  return found;
}

// The layout the driver writes: bit arrays and values, then the texts, then the data blocks, with
// the PIN's text among the texts. Only then can the texts behind the PIN move.
bool IsLaidOutAsWritten(const _TPrivateDmDatabase& payload, const PinText& pin) {
  for (const _TActiveValuesHeader& header : payload.atActiveValues) {
    if (header.ibBitArray + static_cast<ULONGLONG>(header.cbBitArray) > payload.ibStrings) return false;
    if (header.nSetKeys != 0 && header.ibValues + static_cast<ULONGLONG>(header.cbValues) > payload.ibStrings) {
      return false;
    }
  }
  return payload.ibStrings <= pin.ib && pin.ib + pin.cb <= payload.ibDataBlocks &&
         payload.ibDataBlocks <= payload.cbData;
}

}  // namespace

std::optional<std::u16string> PrivateDmJobPin::Read(const _TPrivateDm& block) {
  std::optional<PinText> pin = FindPinText(block);
  if (!pin) return std::nullopt;
  return std::move(pin->text);
}

bool PrivateDmJobPin::StoresUnderPin(const _TPrivateDm& block) {
  if (!IsReadable(block)) return false;
  const std::optional<DWORD> value = ValueOffset(block.tPayload, EKeyType_Dword, StorageModeKey);
  return value && DwordAt(block.tPayload.abData + *value) == StoreUnderPinMode;
}

bool PrivateDmJobPin::Write(_TPrivateDm* block, std::u16string_view pin) {
  if (block == nullptr || pin.find(u'\0') != std::u16string_view::npos) return false;
  const std::optional<PinText> old = FindPinText(*block);
  if (!old || !IsLaidOutAsWritten(block->tPayload, *old)) return false;
  const ULONGLONG cbNew = (pin.size() + 1) * sizeof(WCHAR);
  const ULONGLONG cbData = block->tPayload.cbData - old->cb + cbNew;
  if (cbData > PRIVATEDM_MAX_DATA_SIZE) return false;

  // Built in a copy, so that a block that is not whole afterwards is never handed back.
  auto changed = std::make_unique<_TPrivateDm>(*block);
  _TPrivateDmDatabase& payload = changed->tPayload;
  const DWORD oldEnd = old->ib + old->cb;
  const auto shifted = [&](DWORD offset) { return static_cast<DWORD>(offset - old->cb + cbNew); };
  std::memmove(payload.abData + old->ib + cbNew, payload.abData + oldEnd, payload.cbData - oldEnd);
  std::memcpy(payload.abData + old->ib, pin.data(), pin.size() * sizeof(WCHAR));
  std::memset(payload.abData + old->ib + pin.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
  if (cbData < payload.cbData) std::memset(payload.abData + cbData, 0, payload.cbData - cbData);
  // Every text and data block behind the PIN moved with it.
  for (const DWORD type : {EKeyType_String, EKeyType_Data}) {
    const _TActiveValuesHeader& header = payload.atActiveValues[type];
    for (DWORD element = 0; element < header.nSetKeys; ++element) {
      BYTE* entry = payload.abData + header.ibValues + element * sizeof(_TPrivateDmValueEntry);
      if (DwordAt(entry + 4) >= oldEnd) PutDword(entry + 4, shifted(DwordAt(entry + 4)));
    }
  }
  PutDword(payload.abData + old->entry, static_cast<DWORD>(cbNew));
  payload.ibDataBlocks = shifted(payload.ibDataBlocks);
  payload.cbData = static_cast<DWORD>(cbData);
  changed->cbPayload = PRIVATEDM_PAYLOAD_HEADER_SIZE + payload.cbData;
  StorePrivateDmChecksum(changed.get());
  const std::optional<std::u16string> written = Read(*changed);
  if (!written || *written != pin) return false;
  *block = *changed;
  return true;
}
