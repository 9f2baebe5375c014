// Writes the settings of a manager into a private devmode block: the header's geometry summary
// and the serialised payload with its checksums. The block changes only as a whole: the payload is
// built in a scratch area and copied in, with the geometry, once every step succeeded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/devmode/TPrivateDm.h"
#include "common/settings/CBaseExporter.h"
#include "common/settings/CTarnuSettingsDatabase.h"

// The header fields that an export writes together with the payload.
struct TPrivateDmGeometry {
  DWORD dwHorzResolution;
  DWORD dwVertResolution;
  DWORD dwLeftMarginMicrons;
  DWORD dwTopMarginMicrons;
  DWORD dwPrintableWidthMicrons;
  DWORD dwPrintableHeightMicrons;
  DWORD dwPageWidthMicrons;
  DWORD dwPageHeightMicrons;
  bool fHasCollate;
  DWORD dwCollate;
};

class CZoruPrivateDevmodeSettingsExporter : public CBaseExporter {
 public:
  CZoruPrivateDevmodeSettingsExporter();
  ~CZoruPrivateDevmodeSettingsExporter() override;

  [[nodiscard]] bool Init(ITarnuSettingsManager* pManager) override;
  // Writes the whole block; false when any key, the geometry or the payload failed (a payload that
  // cannot be written leaves the block exactly as it was).
  bool RefreshAll() override;
  bool RefreshBool(DWORD key) override;
  bool RefreshDword(DWORD key) override;
  bool RefreshEnum(DWORD key) override;
  bool RefreshString(DWORD key) override;
  bool RefreshData(DWORD key) override;
  virtual bool InitWithPrivateDm(_TPrivateDm* ptPrivateDm);
  virtual void Delete();
  virtual bool CreateActiveValuesHelper();
  // Serialises the exporter's database into the block's payload and stores both checksums.
  virtual bool CreatePrivateDevmodeDatabase();
  // Copies one key from the manager into the exporter's database and rewrites the payload.
  virtual bool RefreshValue(TAnyKey tKey);

  // A complete block for the settings a manager holds: identity header (size, signature, version,
  // GUID), geometry and payload over an all-zero block. This is how default blocks are made.
  static bool WritePrivateDmForSettings(ITarnuSettingsManager* pManager, _TPrivateDm* ptPrivateDm);

 private:
  enum ECopyResult { Copy_Done, Copy_Failed, Copy_NullString };
  ECopyResult CopyKeyFromManager(TAnyKey tKey);
  bool CopyActiveKeysFromManager(bool* pfNullString);
  // A key the payload leaves out because every reader has it from elsewhere.
  bool IsLeftToTheReader(DWORD type, DWORD key);
  bool ReadGeometry(TPrivateDmGeometry* ptGeometry);
  bool IsKeyActiveQuiet(DWORD type, DWORD key);
  bool SerializeIntoScratch(const _TBitArray* ptSetValues);
  bool InitializeActiveValuesHeader(DWORD type, _TActiveValuesHeader* ptActiveValuesHeader,
                                    const _TBitArray* ptBitArray);
  bool InitializeOffsetsAndSize(_TPrivateDmDatabase* ptHeader);
  bool CopyBitArrayData(const _TActiveValuesHeader* ptActiveValues, const _TBitArray* ptBitArray);
  // Visit every String or Data key that holds a value in the exporter's database, in key order;
  // false at the first failing read or visit.
  bool ForEachStringValue(LPCWSTR where, const std::function<bool(const std::u16string&)>& visit);
  bool ForEachDataValue(LPCWSTR where, const std::function<bool(const void*, DWORD)>& visit);
  bool CheckCopyState(LPCWSTR where);
  bool CopyFourByteValues(DWORD type, LPCWSTR where, LPCWSTR readFailure);
  bool CopyBoolValues();
  bool CopyDwordValues();
  bool CopyEnumValues();
  bool CopyStringValues();
  bool CopyDataValues();
  bool WriteToDataArea(ULONGLONG ib, const void* pv, DWORD cb, LPCWSTR where);
  const _TBitArray& SetValuesOf(DWORD type);

  _TPrivateDm* m_ptPrivateDm;                           // not owned
  std::unique_ptr<CTarnuSettingsDatabase> m_pDatabase;  // the values to serialise
  std::unique_ptr<CSettingsHelper> m_pImportableValuesHelper;
  std::unique_ptr<CSettingsHelper> m_pActiveValuesHelper;
  _TPrivateDmDatabase* m_ptPrivateDmDatabase;     // the scratch payload while serialising
  const TPrivateDmGeometry* m_ptPendingGeometry;  // written with the payload by RefreshAll
};
