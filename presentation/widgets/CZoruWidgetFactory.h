// Makes a widget group from a window record and a widget from a widget record, by the record's
// container and widget-type codes.
#pragma once

#include <memory>

#include "presentation/widgets/CZoruWidget.h"
#include "presentation/widgets/CZoruWidgetGroup.h"

class CZoruWindowInfo;
class CZoruWidgetInfo;

class CZoruWidgetFactory {
 public:
  virtual ~CZoruWidgetFactory() = default;

  // The group of a window record: a dialog group for container 1, a tree-view group for 11 and 12,
  // a page group for any other. The tree-view groups are plain groups of their kind until their
  // tree page is built.
  std::unique_ptr<CZoruWidgetGroup> CreateWidgetGroup(CZoruWindowInfo& window);
  // The widget of a record's CtrlType; null for a code without class (logged), and for a code whose
  // class is not part of this library yet (logged as such).
  std::unique_ptr<CZoruWidget> CreateWidget(CZoruWidgetInfo& widget);

  // The class a widget-type code makes ("" for a code without class), for the codes this library
  // knows of; whether that class is built here.
  static const char* ClassNameOf(int code);
  static bool IsBuilt(int code);
};
