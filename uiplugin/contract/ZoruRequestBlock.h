// The request block the controller hands to the presentation library's ShowUI: which container to
// show, from which data file, in which frame, with which resource module. It lives only during
// the call; the controller allocates and frees it. The presentation library reads it by this
// layout and writes the page handle and the frame kind back.
#pragma once

#include <windows.h>

#include <cstddef>

// The parameters of a modal pop-up dialog, inside a pop-up's request block.
struct ZoruPopupParameters {
  DWORD dwDialogID;  // dialog template id, also the key of the window group shown in it
  BYTE reserved1[20];
  HWND hParentWindow;  // null: the foreground window
  BYTE reserved2[16];
};
static_assert(sizeof(ZoruPopupParameters) == 48);
static_assert(offsetof(ZoruPopupParameters, hParentWindow) == 24);

struct ZoruRequestBlock {
  DWORD dwSize;         // SheetRequestBytes or PopupRequestBytes
  DWORD dwVersion;      // 1
  ULONG_PTR hPage;      // in/out: the handle of each page the frame adds; the pop-up parent for pop-ups
  void* pFrameContext;  // the property sheet's PROPSHEETUI_INFO, or the pop-up parameters
  DWORD dwFrameKind;    // in/out: 1 sheet pages, 2 modal pop-up, 7 tree view
  DWORD reserved;
  HMODULE hResourceModule;
  WCHAR wcsContainerName[MAX_PATH];
  WCHAR wcsLayoutTicketPath[MAX_PATH];
  // Pop-ups only.
  BYTE reserved2[8];
  ZoruPopupParameters popup;
};

constexpr DWORD ZoruSheetRequestBytes = 1080;
constexpr DWORD ZoruPopupRequestBytes = 1136;
constexpr DWORD ZoruRequestVersion = 1;

static_assert(offsetof(ZoruRequestBlock, hPage) == 8);
static_assert(offsetof(ZoruRequestBlock, pFrameContext) == 16);
static_assert(offsetof(ZoruRequestBlock, dwFrameKind) == 24);
static_assert(offsetof(ZoruRequestBlock, hResourceModule) == 32);
static_assert(offsetof(ZoruRequestBlock, wcsContainerName) == 40);
static_assert(offsetof(ZoruRequestBlock, wcsLayoutTicketPath) == 560);
static_assert(offsetof(ZoruRequestBlock, reserved2) == ZoruSheetRequestBytes);
static_assert(offsetof(ZoruRequestBlock, popup) == 1088);
static_assert(sizeof(ZoruRequestBlock) == ZoruPopupRequestBytes);
