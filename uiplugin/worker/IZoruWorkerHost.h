// The configuration controller as its configuration worker sees it: the snapshot, the class that
// owns each feature, the feature-class objects and the printer.
#pragma once

#include <windows.h>

class IZoruSnapShot;
class IZoruFeature;
class CPrinterService;

class IZoruWorkerHost {
 public:
  virtual ~IZoruWorkerHost() = default;

  // Null while the controller has no snapshot.
  virtual IZoruSnapShot* GetSnapShot() = 0;
  // 0 and the class id recorded for the feature; ZORU_FAILURE when none is.
  [[nodiscard]] virtual DWORD GetClassID(DWORD featureId, DWORD* classId) = 0;
  // 0 always; *feature is written only when the controller has an object of that class.
  [[nodiscard]] virtual DWORD GetFeatureClass(DWORD classId, IZoruFeature** feature) = 0;
  // Null while the controller has none.
  virtual CPrinterService* GetPrinterService() = 0;
  // The resource library the property sheets loaded; null while none is (and for hosts that never
  // show the sheets).
  virtual HMODULE GetResourceModule() { return nullptr; }
  // True while a model built for the property sheets has no constraints yet: the sheets make them
  // before the model, a caller that makes them afterwards leaves the first selections to them.
  virtual bool ConstraintsAwaited() const { return false; }
};
