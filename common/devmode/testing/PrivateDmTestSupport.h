// Test support, included only by test programs: managers filled with known values and raw access
// to a block's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/PrivateDmKeyTable.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "SettingsTestSupport.h"

namespace privatedmtest {

// Byte offsets from the start of the block: the payload at 892, its data area at 892 + 156 = 1048.
constexpr size_t PAYLOAD = 892;
constexpr size_t DATA_AREA = PAYLOAD + 156;

// The copy through memcpy allows an offset of any alignment. The offset is not checked and must be
// at most 4192, so that all four bytes lie in the block.
inline DWORD DwordAt(const _TPrivateDm* ptBlock, size_t offset) {
  DWORD value;
  std::memcpy(&value, reinterpret_cast<const BYTE*>(ptBlock) + offset, sizeof(value));
  return value;
}

inline void PutDword(_TPrivateDm* ptBlock, size_t offset, DWORD value) {
  std::memcpy(reinterpret_cast<BYTE*>(ptBlock) + offset, &value, sizeof(value));
}

// Returns a copy of all 4196 bytes, checksums included, which later writes to the block don't
// change.
inline std::vector<BYTE> BytesOf(const _TPrivateDm* ptBlock) {
  const auto* pb = reinterpret_cast<const BYTE*>(ptBlock);
  return std::vector<BYTE>(pb, pb + sizeof(_TPrivateDm));
}

// A heap block of exactly 4196 bytes, so that a read past it is caught by the address sanitizer.
inline std::unique_ptr<_TPrivateDm> NewEmptyBlock() {
  // make_unique value-initialises the block, so its bytes are zero before the initialiser fills in
  // the fields.
  auto ptBlock = std::make_unique<_TPrivateDm>();
  InitializeEmptyPrivateDm(ptBlock.get());
  return ptBlock;
}

// The value each carried key gets in the round trips.
inline bool BoolValueFor(DWORD key) { return key % 3 != 0; }
// Differs from key to key, so a value stored under the wrong key shows up: key 10 gives
// 0x01000046.
inline DWORD DwordValueFor(DWORD key) { return 0x01000000u + key * 7; }
// Negative, so the sign has to survive the round trip: key 3 gives -103.
inline LONG EnumValueFor(DWORD key) { return -100 - static_cast<LONG>(key); }
// Letters run on from the key's own and wrap after Z: key 20 with 3 characters gives "UVW". Keys
// 26 apart get the same text.
inline std::u16string StringValueFor(DWORD key, size_t chars) {
  std::u16string text;
  for (size_t i = 0; i < chars; ++i) text.push_back(static_cast<char16_t>(u'A' + (key + i) % 26));
  return text;
}
// Bytes count up from key * 31 and wrap at 256: key 1 starts 31, 32, 33.
inline std::vector<BYTE> DataValueFor(DWORD key, DWORD size) {
  std::vector<BYTE> data(size);
  for (DWORD i = 0; i < size; ++i) data[i] = static_cast<BYTE>(key * 31 + i);
  return data;
}

// The carried keys of one type, in ascending order.
inline std::vector<DWORD> CarriedKeys(DWORD type) {
  // The keys are read back from the bits that MarkPrivateDmCarriedKeys sets, so tests follow that
  // marking instead of a list of their own.
  CSettingsHelper helper;
  helper.Init();
  MarkPrivateDmCarriedKeys(&helper);
  std::vector<DWORD> keys;
  for (DWORD key = 0; key < VOCABULARY_KEY_COUNTS[type]; ++key) {
    if (CSettingsHelper::IsBitSet(helper.GetBitArrays()[type], key)) keys.push_back(key);
  }
  return keys;
}

// Byte sizes for the Data keys 0, 1 and 2.
struct TDataSizes {
  DWORD cb0;
  DWORD cb1;
  DWORD cb2;
};

// Sets every carried key: strings of the given length, blocks of the given sizes.
inline void SetEveryCarriedKey(ITarnuSettingsManager* pManager, size_t stringChars, TDataSizes sizes) {
  // A failing ASSERT returns from this function only; the caller runs on and has to check
  // HasFatalFailure itself.
  for (DWORD key : CarriedKeys(EKeyType_Bool)) ASSERT_TRUE(pManager->SetBool(key, BoolValueFor(key)));
  for (DWORD key : CarriedKeys(EKeyType_Dword)) ASSERT_TRUE(pManager->SetDword(key, DwordValueFor(key)));
  for (DWORD key : CarriedKeys(EKeyType_Enum)) {
    const LONG value = EnumValueFor(key);
    ASSERT_TRUE(pManager->SetEnum(key, &value));
  }
  for (DWORD key : CarriedKeys(EKeyType_String)) {
    ASSERT_TRUE(pManager->SetString(key, StringValueFor(key, stringChars).c_str()));
  }
  // Indexed by the Data key itself, so the carried Data keys must lie in 0 to 2. With {16, 724,
  // 284}, key 1 gets 724 bytes.
  const DWORD sizes3[] = {sizes.cb0, sizes.cb1, sizes.cb2};
  for (DWORD key : CarriedKeys(EKeyType_Data)) {
    const std::vector<BYTE> data = DataValueFor(key, sizes3[key]);
    ASSERT_TRUE(pManager->SetData(key, data.data(), sizes3[key]));
  }
}

// A manager whose settings the exporter can write completely.
class CManagerWithExporter {
 public:
  // The manager takes over the exporter through the list; the raw pointer kept here is valid as
  // long as m_manager lives.
  CManagerWithExporter() : m_pExporter(new CZoruPrivateDevmodeSettingsExporter()) {
    TSettingsExporterList exporters = {m_pExporter};
    EXPECT_TRUE(m_manager.Init(&m_manager, nullptr, &exporters));
  }
  // Writes the manager's settings into the block through the manager's Export.
  bool ExportTo(_TPrivateDm* ptBlock) { return m_pExporter->InitWithPrivateDm(ptBlock) && m_manager.Export(); }
  CTarnuSettingsManager* operator->() { return &m_manager; }
  CTarnuSettingsManager* get() { return &m_manager; }
  CZoruPrivateDevmodeSettingsExporter* Exporter() { return m_pExporter; }

 private:
  CTarnuSettingsManager m_manager;
  CZoruPrivateDevmodeSettingsExporter* m_pExporter;  // owned by the manager
};

// The reading counterpart, with an importer and no exporter. A block is attached through
// Importer()->InitFromPrivateDm before the manager's Import is called.
class CManagerWithImporter {
 public:
  CManagerWithImporter() : m_pImporter(new CZoruPrivateDevmodeSettingsImporter()) {
    TSettingsImporterList importers = {m_pImporter};
    EXPECT_TRUE(m_manager.Init(&m_manager, &importers, nullptr));
  }
  CTarnuSettingsManager* operator->() { return &m_manager; }
  CTarnuSettingsManager* get() { return &m_manager; }
  CZoruPrivateDevmodeSettingsImporter* Importer() { return m_pImporter; }

 private:
  CTarnuSettingsManager m_manager;
  CZoruPrivateDevmodeSettingsImporter* m_pImporter;  // owned by the manager
};

// One page setup for SetPageKeys: sizes and margins in microns, margins measured from the four
// paper edges.
struct TPage {
  LONG lOrientation;
  LONG lPdlType;
  DWORD dwWidth;
  DWORD dwHeight;
  DWORD dwLeft;
  DWORD dwTop;
  DWORD dwRight;
  DWORD dwBottom;
  DWORD dwResolution;
};

// Stops at the first key the manager refuses, leaving the later ones unset.
inline void SetPageKeys(ITarnuSettingsManager* pManager, const TPage& page) {
  ASSERT_TRUE(pManager->SetEnum(EKeyEnum_UiOrientation, &page.lOrientation));
  ASSERT_TRUE(pManager->SetEnum(EKeyEnum_SdPdlType, &page.lPdlType));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_PmPaperWidthMicrons, page.dwWidth));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_PmPaperHeightMicrons, page.dwHeight));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_PmPaperLeftMarginMicrons, page.dwLeft));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_PmPaperTopMarginMicrons, page.dwTop));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_PmPaperRightMarginMicrons, page.dwRight));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_PmPaperBottomMarginMicrons, page.dwBottom));
  ASSERT_TRUE(pManager->SetDword(EKeyDword_UiResolution, page.dwResolution));
}

// 8.5 x 11 inches in microns. The four margins all differ, so swapped sides change a result: the
// printable area is 215900 - 5000 - 7000 = 203900 wide and 279400 - 6000 - 8000 = 265400 high.
constexpr TPage LETTER_PORTRAIT = {1, 5, 215900, 279400, 5000, 6000, 7000, 8000, 600};

}  // namespace privatedmtest
