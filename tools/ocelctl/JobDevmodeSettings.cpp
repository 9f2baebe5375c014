/*
 * The constructor checks the devmode's sizes and private block, copies that block and imports it
 * into the settings manager once; both getters answer from the manager, and only if every step
 * succeeded.
 */
#include "tools/ocelctl/JobDevmodeSettings.h"

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"

JobDevmodeSettings::JobDevmodeSettings(const std::vector<BYTE>& devmode) {
  if (devmode.size() < sizeof(DEVMODEW)) return;
  const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
  // The two sizes must add up to the buffer's exact length before the private block is looked at;
  // a trailing byte is refused as much as a missing one.
  if (publicPart->dmSize + static_cast<size_t>(publicPart->dmDriverExtra) != devmode.size() ||
      !IsPrivateDevmodeValid(publicPart)) {
    return;
  }
  m_block = std::make_unique<_TPrivateDm>(*PrivateDmOfDevmode(publicPart));
  auto* importer = new CZoruPrivateDevmodeSettingsImporter();  // owned by the manager
  const TSettingsImporterList importers = {importer};
  m_imported = m_settings.Init(&m_settings, &importers, nullptr) && importer->InitFromPrivateDm(m_block.get()) &&
               m_settings.Import();
}

bool JobDevmodeSettings::GetDword(DWORD key, DWORD* value) { return m_imported && m_settings.GetDword(key, value); }

bool JobDevmodeSettings::GetString(DWORD key, std::u16string* value) {
  std::u16string* text = nullptr;
  // On failure the caller's string stays as it was.
  if (!m_imported || !m_settings.GetString(key, &text) || text == nullptr) return false;
  *value = *text;
  // The text is released only after it has been copied out.
  m_settings.FreeString(text);
  return true;
}
