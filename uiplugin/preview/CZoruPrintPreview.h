// Whether the print preview (feature 4162) and its companions 4198 and 6588 are offered for the
// printer's connection: a preview needs a printer on a network or USB port, and a shared printer
// or a stored choice against previews keeps the preview off.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CPrinterService;

class CZoruPrintPreview : public CZoruFeature {
 public:
  static constexpr DWORD PreviewClass = 4124;
  static constexpr DWORD FeatureShowPreview = kFeatureShowPreviewBeforePrinting;
  static constexpr DWORD FeaturePreviewOff = kFeaturePreviewPass;
  static constexpr DWORD FeaturePreviewBubble = 6588;
  static constexpr DWORD FeatureStoredPreview = 4199;
  static constexpr DWORD StoredPreviewRefused = 2;
  static constexpr DWORD BubbleIconID = 248;
  static constexpr DWORD TitleString = 6005;
  static constexpr DWORD SharedPrinterString = 8574;
  static constexpr DWORD RefusedString = 8568;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  virtual void SetPreviewControlStates();

 protected:
  // The controller's printer service of the moment (it may be made anew while the object lives).
  CPrinterService* PrinterService() const;
  // The printer is shared from elsewhere, or its stored choice refuses previews.
  bool PreviewRefused();
};
