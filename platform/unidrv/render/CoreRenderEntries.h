// The core driver's own document, page, band and escape entry points: the table it hands to the
// rendering plug-in's EnablePDEV, whose hooks call back into it, and the entries the engine calls
// where the plug-in hooks nothing. Drawing is left to the engine.
#pragma once

#include <windows.h>
#include <winddi.h>

namespace unidrv {

class CoreRenderEntries {
 public:
  static DRVENABLEDATA Table();
  // The core driver's entry point of a function index, null when it has none.
  static PFN Function(ULONG iFunc);
};

}  // namespace unidrv
