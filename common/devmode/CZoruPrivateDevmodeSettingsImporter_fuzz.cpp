// A private devmode block as any bytes, at the end of an exactly sized devmode. The validation
// rule holds exactly the blocks whose placement, signature and checksum hold. A refused block
// leaves the settings as they were: all of them when nothing was attached, all but the keys
// computed from the header when only the header was (a payload of another vocabulary). An
// accepted block imports, and the settings export back (when they fit a block) to a block that
// imports to the same settings: exporting those gives the same block again.
//
// Input: [0] keep the block's own checksums (bit 0, else both are made to hold), extra
// driver-extra bytes before the block (bits 1-3); then the block, zero-padded to 4196 bytes.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TemporaryRoot.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/PrivateDmKeyTable.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"

namespace {

void Check(bool promise) {
  if (!promise) abort();
}

// A settings manager that imports from a block and exports to another.
class Settings {
 public:
  Settings()
      : m_importer(new CZoruPrivateDevmodeSettingsImporter()), m_exporter(new CZoruPrivateDevmodeSettingsExporter()) {
    const TSettingsImporterList importers = {m_importer};
    const TSettingsExporterList exporters = {m_exporter};
    Check(m_manager.Init(&m_manager, &importers, &exporters));
  }
  CTarnuSettingsManager* operator->() { return &m_manager; }
  CZoruPrivateDevmodeSettingsImporter* Importer() { return m_importer; }

  // The settings as a block of their own: the header of base, the payload written by the export.
  // Empty when the payload could not be written.
  std::vector<BYTE> Exported(const _TPrivateDm& base) {
    auto block = std::make_unique<_TPrivateDm>(base);
    block->cbPayload = 0xFFFFFFFF;  // rewritten only when the payload is
    block->dwChecksum1 = block->dwChecksum2 = 1;
    m_exporter->InitWithPrivateDm(block.get());
    // The result also tells whether the page geometry keys were there, which is not asked here.
    static_cast<void>(m_manager.Export());
    if (!IsPrivateDmChecksumValid(block.get())) return {};
    const auto* bytes = reinterpret_cast<const BYTE*>(block.get());
    return std::vector<BYTE>(bytes, bytes + sizeof(_TPrivateDm));
  }

  // Bytes of a data area that holds the carried keys the settings have, laid out without gaps.
  ULONGLONG DataAreaNeeded() {
    CSettingsHelper carried;
    Check(carried.Init());
    MarkPrivateDmCarriedKeys(&carried);
    CTarnuSettingsDatabase* database = m_manager.GetDatabase();
    const _TBitArray* held = database->GetHelper()->GetBitArrays();
    ULONGLONG needed = 0;
    for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
      DWORD values = 0;
      for (DWORD key = 0; key < VOCABULARY_KEY_COUNTS[type]; ++key) {
        if (!CSettingsHelper::IsBitSet(carried.GetBitArrays()[type], key) ||
            !CSettingsHelper::IsBitSet(held[type], key)) {
          continue;
        }
        ++values;
        std::u16string* text = nullptr;
        if (type == EKeyType_String && database->GetString(key, &text)) {
          needed += 2 * text->size() + 2;
          database->FreeString(text);
        }
        void* bytes = nullptr;
        DWORD size = 0;
        if (type == EKeyType_Data && database->GetData(key, &bytes, &size)) {
          needed += size;
          database->FreeData(bytes);
        }
      }
      needed += BitArrayByteLength(VOCABULARY_KEY_COUNTS[type]);
      needed += type == EKeyType_Bool ? BitArrayByteLength(values) : values * (type <= EKeyType_Enum ? 4 : 8);
    }
    return needed;
  }

 private:
  CTarnuSettingsManager m_manager;
  CZoruPrivateDevmodeSettingsImporter* m_importer;  // owned by the manager
  CZoruPrivateDevmodeSettingsExporter* m_exporter;  // owned by the manager
};

// The keys an import computes from the header, at values of the reading manager's own.
void SetComputedKeys(Settings& settings) {
  Check(settings->SetString(EKeyString_AppFileName, u"base.exe") &&
        settings->SetString(EKeyString_AppPath, u"C:\\base.exe") &&
        settings->SetString(EKeyString_UserName, u"base user") && settings->SetBool(EKeyBool_RenderPass, false));
}

// What the reading manager holds before the block comes, the computed keys among it.
void SetBaseline(Settings& settings) {
  const LONG enumValue = -7;
  const BYTE data[] = {1, 2, 3};
  Check(settings->SetDword(10, 5) && settings->SetEnum(3, &enumValue) && settings->SetString(21, u"kept") &&
        settings->SetData(1, data, sizeof(data)) && settings->SetBool(1, true));
  SetComputedKeys(settings);
}

void CheckRoundTrip(Settings& reader, const _TPrivateDm& block) {
  const std::vector<BYTE> exported = reader.Exported(block);
  if (exported.empty()) {
    // Only settings too big for one block may fail to be written.
    Check(reader.DataAreaNeeded() > PRIVATEDM_MAX_DATA_SIZE);
    return;
  }
  _TPrivateDm again;
  std::memcpy(static_cast<void*>(&again), exported.data(), sizeof(again));
  Settings second;
  Check(second.Importer()->InitFromPrivateDm(&again));
  Check(second->Import());
  Check(second.Exported(again) == exported);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool keepChecksums = data[0] & 1;
  const WORD dmDriverExtra = static_cast<WORD>(PRIVATEDM_SIZE + 1 + ((data[0] >> 1) & 7));
  // Exactly sized, so a read past the block is caught.
  std::vector<BYTE> devmode(PUBLIC_DEVMODE_SIZE + dmDriverExtra);
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmSize = PUBLIC_DEVMODE_SIZE;
  publicPart->dmDriverExtra = dmDriverExtra;
  _TPrivateDm* block = PrivateDmOfDevmode(publicPart);
  Check(reinterpret_cast<BYTE*>(block) + sizeof(_TPrivateDm) == devmode.data() + devmode.size());
  std::memcpy(static_cast<void*>(block), data + 1, std::min(size - 1, sizeof(_TPrivateDm)));
  if (!keepChecksums) StorePrivateDmChecksum(block);

  const bool intact = IsPrivateDmChecksumValid(block);
  Check(IsPrivateDevmodeValid(publicPart) == (intact && block->dwSignature == PRIVATEDM_SIGNATURE));

  Settings reader;
  SetBaseline(reader);
  const std::vector<BYTE> before = reader.Exported(*block);
  const bool attached = reader.Importer()->InitFromPrivateDm(block);
  Check(intact || !attached);
  const bool imported = reader->Import();
  if (attached) {
    Check(imported);
    CheckRoundTrip(reader, *block);
    return 0;
  }
  // Only a block whose payload is of another vocabulary gives its header's keys.
  if (imported) {
    Check(intact && block->tPayload.dwVocabularyVersion != SETTINGS_VOCABULARY_VERSION);
    SetComputedKeys(reader);
  }
  Check(reader.Exported(*block) == before);
  return 0;
}
