// Copies settings keys of a manager into the private PDEV record: each key's value when the manager
// gives one, the key's fixed default when it does not. The keys the record holds without a rule of
// their own are read here; the exporter that is created adds the derived ones.
#pragma once

#include "common/settings/CBaseExporter.h"
#include "commonrenderextn/settings/TOemPdev.h"

class CPdevSettingsExporter : public CBaseExporter {
 public:
  CPdevSettingsExporter();
  ~CPdevSettingsExporter() override;

  [[nodiscard]] bool Init(ITarnuSettingsManager* pManager) override;
  bool RefreshAll() override = 0;
  bool RefreshBool(DWORD key) override;
  bool RefreshDword(DWORD key) override;
  bool RefreshEnum(DWORD key) override;
  bool RefreshString(DWORD key) override;
  bool RefreshData(DWORD key) override;
  virtual bool InitWithPdev(_TOemPdev* poempdev);
  virtual void Delete();

  // Whether the export table lists the key though no field of the record takes it: every refresh
  // of the whole table passes it by, which is logged as a step, not as an error.
  static bool CarriesNothing(DWORD keyType, DWORD key);

 protected:
  _TOemPdev* m_poempdev;  // not owned
};
