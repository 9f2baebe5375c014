// Test support of the tree-view widgets: the presentation with the product's strings and a record
// of the pages made active, the UI plug-in's callbacks with a sub-feature source shaped like the
// font substitution feature, and a snapshot model of a document tree.
#pragma once

#include <windows.h>
#include <compstui.h>

#include <new>
#include <string>
#include <vector>

#include "WidgetPageTest.h"
#include "common/strings/CStringLocalize.h"
#include "standin/Resources.h"
#include "uiplugin/model/FontSubstitutionLists.h"

namespace widgettest {

// A feature with sub-features (escape modes 0 count, 3 lists, 4 choices), and what was asked.
class SubFeatureCallbacks : public RecordingCallbacks {
 public:
  using RecordingCallbacks::RecordingCallbacks;
  DWORD EscapeSubFeature(DWORD featureId, DWORD mode, void* in, void* out) override;
  DWORD ApplySettings() override {
    calls.push_back("ApplySettings");
    // The UI plug-in lets out of memory run to the entry the platform called.
    if (applyOutOfMemory) throw std::bad_alloc();
    return applyResult;
  }
  DWORD RefreshAppliedSelections() override;
  DWORD AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) override;

  int reportedCount = 3;  // what mode 0 answers
  bool listsGiven = true;
  DWORD applyResult = 0;  // what ApplySettings answers
  bool applyOutOfMemory = false;
  std::vector<std::u16string> subFeatures{u"Arial", u"Courier New", u"Times New Roman"};
  std::vector<std::u16string> choices{u"No substitution", u"Mono"};
  FontSubstitutionChoices current{{2, 1}};
  std::vector<FontSubstitutionChoices> handedOver;
};

class TreePresentation : public TestPresentation {
 public:
  TreePresentation(CZoruWidgetController& controller, IZoruSnapShot* snapshot, RecordingCallbacks& callbacks,
                   CStringLocalize* localizer)
      : TestPresentation(controller, snapshot, callbacks), localizer(localizer) {}
  CStringLocalize* GetStringLocalizer() override { return localizer; }
  DWORD SetActivePage(DWORD windowId) override {
    activePages.push_back(windowId);
    return 0;
  }

  CStringLocalize* localizer;
  std::vector<DWORD> activePages;
};

// Features of a document tree: paper size 4114 (options 1-3, current 2), copies 4235 (a number
// from 1 to 99, current 5), font substitution 6089 (one option, sub-features) and orientation 4118
// (not shown). Window 110 holds one widget a feature, the first three at level 1.
class TreeViewTest : public WidgetPageTest {
 protected:
  static constexpr int kWindow = 110;
  static constexpr int kContainer = 11;
  void SetUp() override;
  void TearDown() override;
  // The page group of the rows (the default rows when none given), filled from the snapshot.
  CZoruWidgetGroup* MakeTree(const std::vector<WidgetRow>& rows);
  std::vector<WidgetRow> DefaultRows() const;

  CStringLocalize localizer{standin::ModuleBesideProgram("QXSTRINGS.DLL").c_str()};
  SubFeatureCallbacks subCallbacks{resources.Get()};
  TreePresentation tree{controller, &snapshot, subCallbacks, &localizer};
};

}  // namespace widgettest
