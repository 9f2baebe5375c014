// The document-events object as the configuration controller sees it while it builds the model
// for a document event: it brings the devmode of the event into the snapshot.
#pragma once

#include <windows.h>

class IZoruUIEvents {
 public:
  virtual ~IZoruUIEvents() = default;

  [[nodiscard]] virtual DWORD UpdateSnapshotFromDevmode() = 0;
};
