// A test of widgets on dialogs of the resource library: a fresh desktop, a feature snapshot, the
// UI plug-in's callbacks as a recorder, and a presentation of one widget controller.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "SnapShotTestSupport.h"
#include "WidgetTestSupport.h"
#include "WindowSystemTest.h"

namespace widgettest {

class WidgetPageTest : public usertest::WindowSystemTest {
 protected:
  void SetUp() override;

  // A feature with its options in the order given (each at the end); its journal entry emptied.
  void AddFeature(DWORD featureId, DWORD defaultOption, const std::vector<DWORD>& options);
  // An option of a feature as the data file gives it: name, state, bitmap, icon and string id.
  struct OptionRow {
    DWORD id;
    std::u16string name;
    DWORD state = 2;
    DWORD bitmapId = 0;
    DWORD iconId = 0;
    DWORD stringId = 0;
  };
  // A feature with these options in the order given; its journal entry emptied.
  void AddOptions(DWORD featureId, DWORD defaultOption, const std::vector<OptionRow>& options);
  DWORD Current(DWORD featureId);
  HINSTANCE Resources() const { return reinterpret_cast<HINSTANCE>(resources.Get()); }
  // The page of a template as a modeless dialog, shown (owned by `parent`, or its child for a child
  // template).
  HWND CreatePage(CZoruWidgetGroup* group, WORD templateId, HWND parent);
  // The widgets of the rows on a page of the template, filled and shown.
  HWND ShowPage(WORD templateId, const std::vector<WidgetRow>& rows);
  // The same on a template built in memory, registered as window `windowId`.
  HWND ShowBuiltPage(int windowId, const std::vector<BYTE>& dialogTemplate, const std::vector<WidgetRow>& rows);
  // The dialog procedure of the tests' pages: WM_INITDIALOG binds the group (its lParam), every
  // other message goes to it.
  static INT_PTR CALLBACK PageProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  ResourceLibrary resources;
  snapshottest::RecordingOwner modelOwner;
  CZoruSnapShot snapshot;
  RecordingCallbacks callbacks{resources.Get()};
  CZoruWidgetController controller{1};
  TestPresentation presentation{controller, &snapshot, callbacks};
};

}  // namespace widgettest
