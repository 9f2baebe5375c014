// An output device that carries whole pages: the job processor drives it through the document's
// life cycle (sink attached at StartDoc, null data before the first page, StartPage / EndPage per
// page, sink released at EndDoc) while the drawing translation sends it the page's drawing.
#pragma once

#include <windows.h>

#include "commonrenderextn/device/CVirtualDevice.h"

class CDocumentVirtualDevice : public CVirtualDevice {
 public:
  // Zero bytes that wake the printer's input before the first page of a job.
  virtual void SendNullData2Device() = 0;
  // The language writer forgets its sink; the device's own sink pointer stays.
  virtual void ReleaseDataDump() = 0;
  // TRUE when the page was started.
  [[nodiscard]] virtual BOOL StartPage(DWORD pageNumber) = 0;
  // TRUE when the page was ended; the flags are the private PDEV's remove-margin-between-pages
  // and print-area flags.
  [[nodiscard]] virtual BOOL EndPage(DWORD copies, BOOL removeMarginBetweenPages, BOOL printArea) = 0;
};
