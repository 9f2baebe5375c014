// Test support of the widget core: widget records as the layout ticket manager makes them, the UI
// plug-in's callbacks and the presentation controller as recorders, a page built from records as
// the presentation controller builds it (radio rows merged into one group widget), and the
// resource library loaded.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "presentation/widgets/CZoruWidgetController.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace widgettest {

struct WidgetRow {
  LONG controlId;
  LONG groupId;
  LONG featureId;
  LONG ctrlType;
  LONG ctrlState = 3;
  LONG stringId = 0;
  LONG helpId = 0;
  LONG bitmapId = 0;
  LONG iconId = 0;
  LONG endControl = 0;
  // The record's properties (range widgets).
  LONG minValue = 0;
  LONG maxValue = 0;
  LONG increment = 0;
  LONG labelId = 0;
  LONG levelId = 0;
};

std::unique_ptr<CZoruWidgetInfo> Record(const WidgetRow& row);

// What the UI plug-in was asked through its callbacks.
class RecordingCallbacks : public IZoruConfigUICallbacksIntf {
 public:
  explicit RecordingCallbacks(HMODULE resources = nullptr) : resources(resources) {}
  DWORD SetCheckPoint(DWORD featureId, DWORD) override;
  DWORD OnNotify(DWORD featureId, DWORD) override;
  DWORD OnNotifyPost(DWORD, DWORD*, DWORD, DWORD) override { return 0; }
  DWORD OnKillFocusNotify(DWORD, void*, LONG_PTR) override { return 0; }
  DWORD ApplySettings() override { return 0; }
  DWORD OnControlClicked(DWORD featureId) override;
  DWORD OnHyperLinkNotify(DWORD featureId) override;
  DWORD OnMouseNotify(DWORD featureId, HWND, void* data, UINT message) override;
  DWORD OnFeatureNotify(DWORD featureId) override;
  DWORD ShowHelp(HWND window, DWORD helpId) override;
  DWORD GetHelpID(DWORD featureId, DWORD* helpId, LONG_PTR) override;
  DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR) override;
  HMODULE GetResourceInstance() override { return resources; }
  CPrinterService* GetPrinterService() override { return nullptr; }
  DWORD AddNotification(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  DWORD RefreshAppliedSelections() override { return 0; }
  DWORD EscapeSubFeature(DWORD, DWORD, void*, void*) override { return 0; }

  HMODULE resources;
  // One line a call: "ShowHelp 26057", "DrawPreview 6002", "OnMouseNotify 4326 513 (x, y)" ...
  std::vector<std::string> calls;
};

// The presentation controller's part in a change: the widget's value written into the snapshot
// (check point first, notification after), then every changed feature's widgets refreshed.
class TestPresentation : public IZoruWidgetOwner {
 public:
  TestPresentation(CZoruWidgetController& controller, IZoruSnapShot* snapshot, RecordingCallbacks& callbacks)
      : controller(controller), snapshot(snapshot), callbacks(callbacks) {}

  void OnWidgetChanged(IZoruWidget* widget, DWORD flags) override;
  CStringLocalize* GetStringLocalizer() override { return localizer; }
  IZoruConfigUICallbacksIntf* GetOwnerCallbacks() override { return &callbacks; }
  IZoruSnapShot* GetSnapShot() override { return snapshot; }
  DWORD GetFeatureForControl(int controlId) override;
  HMODULE GetPresentationModule() override { return presentationModule; }

  // Registers a group for the window and makes its widgets from the rows, as the presentation
  // controller does: a radio row joins the feature's radio group (made at its first row).
  CZoruWidgetGroup* AddPage(int windowId, int containerId, const std::vector<WidgetRow>& rows);
  // Fills every widget of every page (initial pass).
  void FillAll();

  CZoruWidgetController& controller;
  IZoruSnapShot* snapshot;
  RecordingCallbacks& callbacks;
  // What the widgets take for the presentation library's module (none unless a test sets it).
  HMODULE presentationModule = nullptr;
  // The string localizer the widgets load their texts with; none unless a test gives one.
  CStringLocalize* localizer = nullptr;
  // Each change: "<control id> flags <flags> value <value>".
  std::vector<std::string> changes;
};

// A bitmap in a memory context to draw a widget's item on, filled with one colour.
class MemorySurface {
 public:
  MemorySurface(int side, COLORREF colour);
  ~MemorySurface();
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  HDC Dc() const { return m_dc; }
  void Fill(COLORREF colour);
  COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }
  bool SameAs(const MemorySurface& other) const;
  // The draw-item record of the whole surface for a control.
  DRAWITEMSTRUCT Item(UINT controlType, UINT state, HWND control) const;

 private:
  int m_side;
  HDC m_screen;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_previous;
};

// A pixel of a bitmap of a module's resources.
COLORREF BitmapPixel(HINSTANCE module, WORD id, int x, int y);

// Whether the process logger wrote a line of the method starting with the text since the last look
// (every line up to it is taken).
bool Logged(const std::u16string& classAndMethod, const std::u16string& messageStart);

// The resource library of the build, loaded for a test.
class ResourceLibrary {
 public:
  ResourceLibrary();
  ~ResourceLibrary();
  ResourceLibrary(const ResourceLibrary&) = delete;
  ResourceLibrary& operator=(const ResourceLibrary&) = delete;
  HMODULE Get() const { return m_module; }

 private:
  HMODULE m_module;
};

}  // namespace widgettest
