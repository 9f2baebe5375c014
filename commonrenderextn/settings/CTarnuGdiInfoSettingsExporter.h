// Works out the page geometry of the platform's GDIINFO from the paper size, margins, orientation
// and resolution keys, and adjusts the colour count for applications that need it.
#pragma once

#include <winddi.h>

#include "common/settings/CBaseExporter.h"

class CTarnuGdiInfoSettingsExporter : public CBaseExporter {
 public:
  CTarnuGdiInfoSettingsExporter();
  ~CTarnuGdiInfoSettingsExporter() override;

  [[nodiscard]] bool Init(ITarnuSettingsManager* pManager) override;
  bool RefreshAll() override;
  bool RefreshBool(DWORD key) override;
  // Dword 321, the paper width, stands for the whole geometry.
  bool RefreshDword(DWORD key) override;
  bool RefreshEnum(DWORD key) override;
  bool RefreshString(DWORD key) override;
  bool RefreshData(DWORD key) override;
  // Keeps the record and adjusts its colour count.
  virtual bool InitWithGdiInfo(GDIINFO* ptGdiInfo);
  virtual void Delete();

 private:
  void AdjustColorCount();
  bool ComputeGeometry();

  GDIINFO* m_ptGdiInfo;  // not owned
};
