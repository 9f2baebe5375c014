// The group of a tree-view container (the document tree, ContainerID 11, and the device tree, 12):
// describes the common property sheet's tree-view page (one item per widget, and one child item
// per sub-feature of a feature that has them), owns the item array, answers the page's callback,
// and on Apply hands the changed sub-feature choices to their features.
#pragma once

#include <windows.h>
#include <compstui.h>

#include "common/ownership/LocalBlock.h"
#include "presentation/widgets/CZoruWidgetGroup.h"

class CStringLocalize;
class IZoruSnapShot;

class CZoruCPSUITreeViewGroup : public CZoruWidgetGroup {
 public:
  CZoruCPSUITreeViewGroup(int windowId, int windowHelp, int kind, int titleStringId, LPCWSTR name);
  // Frees the item array and every block its items hold.
  ~CZoruCPSUITreeViewGroup() override;

  // Clears the record and describes the page in it; the page record (DLGPAGE) and the two texts
  // belong to the caller (the tree-view frame), the items to the group. A null record is ignored.
  void FillComPropSheet(COMPROPSHEETUI* record) override;
  // The page's callback; the group is the record's UserData.
  static LONG TreeViewCallback(PCPSUICBPARAM parameters);
  // The page record's dialog procedure: the standard page needs none of its own.
  static INT_PTR CALLBACK TreeViewPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  OPTITEM* Items() const { return BlockAs<OPTITEM>(m_items); }
  int ItemCount() const { return m_itemCount; }

 private:
  LONG OnCallback(CPSUICBPARAM& parameters);
  // Takes the snapshot and the localizer from the owner when not yet taken; false without them.
  bool TakeOwnerServices();
  void VCreateandFillOptItem();
  int CountOptItems();
  void FillOptItems();
  bool HasSubFeatures(DWORD featureId);
  // The number of sub-features a feature's escape reports (mode 0); 0 when it fails.
  int SubFeatureCount(DWORD featureId);
  void VFillOptItemInfoforStaticFeatures(OPTITEM& item, CZoruWidget* widget, bool hasSubFeatures, int& dmPubId);
  // Adds up to `counted` sub-feature items (the count the array was sized by).
  void VFillOptItemInfoforSubFeatures(DWORD featureId, int& index, BYTE level, int counted);
  POPTTYPE FillOptType(DWORD featureId, int ctrlType);
  // The id of the feature's option at a position of its list; 0 without one.
  DWORD OptionIdAtPosition(DWORD featureId, DWORD position);
  // Hands the sub-feature choices changed on the page to the owner; FALSE when it could not take them.
  [[nodiscard]] BOOL VNotifySubFeatureSelectionDataonApply();
  // A LocalAlloc'ed copy of a text cut to 256 characters (the terminator within).
  static LPWSTR TextBlock(const std::u16string& text);
  static POPTTYPE CreateOptType(WORD count);
  std::u16string Localized(DWORD stringId) const;
  void FreeItems();

  int m_itemCount = 0;
  CStringLocalize* m_localizer = nullptr;
  IZoruSnapShot* m_snapshot = nullptr;
  LocalBlock m_items;
};
