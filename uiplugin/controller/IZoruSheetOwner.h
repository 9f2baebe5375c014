// The plug-in object as the configuration controller sees it during the property sheets: Apply
// writes the snapshot into the devmode through it, and the device sheets' result stores the font
// data through its core-driver helper.
#pragma once

#include <windows.h>
#include <printoem.h>

#include "common/devmode/TPrivateDm.h"

class IZoruSheetOwner {
 public:
  virtual ~IZoruSheetOwner() = default;

  // The snapshot into the typed settings, the private devmode block and the public devmode of the
  // property sheet's parameters.
  [[nodiscard]] virtual DWORD UpdateSnapshotToDevMode(POEMUIPSPARAM parameters) = 0;
  // The devmode the sheet opened with into the snapshot (its block first when none is given).
  [[nodiscard]] virtual DWORD UpdateSnapshotFromDevMode(DEVMODEW* publicDevmode, _TPrivateDm* privateDevmode) = 0;
  // The core driver's helper the plug-in was given; null when none was published.
  virtual IPrintCoreHelper* PrintCoreHelper() = 0;
};
