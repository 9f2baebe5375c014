// The rendering plug-in's settings manager: made for one PDEV set-up (or one paper query), it reads
// the private devmode block into the typed settings store and hands the settings to the exporters
// of the private PDEV record and of GDIINFO.
#pragma once

#include <printoem.h>
#include <winddi.h>

#include <memory>

#include "common/settings/CTarnuSettingsManager.h"

class CZoruPrivateDevmodeSettingsImporter;
class CTarnuGdiInfoSettingsExporter;
class CCrPdevSettingsExporter;

class CCrZoruSettingsManager : public CTarnuSettingsManager {
 public:
  CCrZoruSettingsManager();
  ~CCrZoruSettingsManager() override;

  bool ExportPdevInfo(struct _TOemPdev* poempdev) override;
  void Delete() override;
  // Imports the PDEV's private devmode block; may be repeated.
  virtual bool Init(PDEVOBJ pdevobj);
  virtual bool ExportToGdiInfo(GDIINFO* pGdiInfo);
  // The colour count alone of the GDIINFO export, for a surface whose geometry stays the
  // platform's.
  bool ExportColorCountToGdiInfo(GDIINFO* pGdiInfo);

  using CTarnuSettingsManager::Init;

 private:
  // The GDIINFO export: the colour count, then, when asked, the geometry.
  bool ExportGdiInfo(GDIINFO* pGdiInfo, bool geometry, LPCWSTR where);

  CZoruPrivateDevmodeSettingsImporter* m_pZoruPrivateDevmodeSettingsImporter;  // owned by the importer list
  std::unique_ptr<CTarnuGdiInfoSettingsExporter> m_pGdiInfoExporter;
  std::unique_ptr<CCrPdevSettingsExporter> m_pCrPdevExporter;
  HANDLE m_hPrinter;  // not owned
};
