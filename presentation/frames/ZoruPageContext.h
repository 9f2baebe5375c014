// What a page or a dialog of a frame finds in its DWLP_USER value: the controller that built it and
// the widget group it shows.
#pragma once

class CZoruWidgetGroup;
class IZoruFrameHost;

struct _ZORU_PAGE_CONTEXT {
  IZoruFrameHost* controller;
  CZoruWidgetGroup* group;
};
