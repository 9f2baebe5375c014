// Reads the settings carried by a private devmode block into a settings manager. Every byte of a
// block is outside input: a block whose layout does not fit its data area is refused whole.
#pragma once

#include <memory>
#include <string>

#include "common/devmode/TPrivateDm.h"
#include "common/settings/CBaseImporter.h"
#include "common/settings/CSettingsHelper.h"

class CZoruPrivateDevmodeSettingsImporter : public CBaseImporter {
 public:
  CZoruPrivateDevmodeSettingsImporter();
  ~CZoruPrivateDevmodeSettingsImporter() override;

  [[nodiscard]] bool Init(ITarnuSettingsManager* pManager) override;
  // Every carried key in table order, then Dword 10-269, 301-314 and String 20-30, then the keys
  // computed from the header (String 0, 1, 5 and Bool 44); only the latter from a header-only block.
  bool RefreshAll() override;
  bool RefreshBool(DWORD key) override;
  bool RefreshDword(DWORD key) override;
  bool RefreshEnum(DWORD key) override;
  bool RefreshString(DWORD key) override;
  bool RefreshData(DWORD key) override;
  // Attaches a block (after Init): true when its settings can be read. A block whose payload is
  // not of this vocabulary (the default block holds none) gives false but stays attached for the
  // keys RefreshAll computes from the header; any other refused block leaves the importer
  // without a block.
  virtual bool InitFromPrivateDm(const _TPrivateDm* ptPrivateDm);
  // Whether a block holds settings an importer can read: a whole block of this vocabulary whose
  // layout fits its data area (the checks of InitFromPrivateDm, without a settings manager).
  static bool IsReadableBlock(const _TPrivateDm* ptPrivateDm);
  virtual bool RefreshDwordKeys301To314();
  virtual void Delete();
  virtual bool CreateSetValuesBitArrays();
  virtual bool CreateActiveValuesHelper();

 private:
  // Position of an active key's value: its element index among the set keys of its type and the
  // byte offset within the type's values.
  bool RefreshKey(DWORD type, DWORD key, DWORD* pnElementIndex, DWORD* pibValue);
  void AssignToBitArrays(DWORD type);
  bool CheckRefreshState(LPCWSTR where);
  enum class EAttached { Nothing, HeaderOnly, Whole };
  // The checks of InitFromPrivateDm, in order; the caller detaches when nothing was attached.
  EAttached AttachBlock(const _TPrivateDm* ptPrivateDm);
  // The header's checks: Whole when a payload of this vocabulary follows.
  EAttached AttachHeader(const _TPrivateDm* ptPrivateDm);
  bool AttachPayload(const _TPrivateDm* ptPrivateDm);
  // The payload's bounds, and its set-values bit arrays read within them.
  bool ReadPayloadBounds(const _TPrivateDm* ptPrivateDm);
  bool ValidatePayloadLayout(const _TPrivateDm* ptPrivateDm);
  static bool IsUserNameTerminated(const _TPrivateDm* ptPrivateDm);
  void RefreshPayloadKeys();
  void DetachBlock();
  DWORD ReadValueDword(DWORD type, DWORD ibValue) const;
  [[nodiscard]] bool RefreshKeysFromHeader();

  _TBitArray m_atSetValuesBitArrays[KEY_TYPE_COUNT];  // point into the payload
  std::unique_ptr<CSettingsHelper> m_pSetValuesHelper;
  std::unique_ptr<CSettingsHelper> m_pActiveValuesHelper;
  const _TPrivateDm* m_ptPrivateDm;
  const _TPrivateDmDatabase* m_ptPrivateDmDatabase;
};
