// Property sheet pages: the page record a driver hands to the common property sheet, and the
// notifications and messages between a page and its sheet.
#pragma once

#include <cstddef>

#include "windef.h"
#include "winuser.h"

struct _PSP;
typedef struct _PSP* HPROPSHEETPAGE;

#define PSP_DEFAULT 0x00000000
#define PSP_USETITLE 0x00000008
#define PSP_USEFUSIONCONTEXT 0x00004000

typedef struct _PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  LPCWSTR pszTemplate;
  LPCWSTR pszIcon;
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  void* pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;
  LPCWSTR pszbmHeader;
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
static_assert(sizeof(PROPSHEETPAGEW) == 104);
static_assert(offsetof(PROPSHEETPAGEW, pfnDlgProc) == 40);
static_assert(offsetof(PROPSHEETPAGEW, lParam) == 48);

// Notifications (WM_NOTIFY) from the sheet to its pages.
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

// Answers of a page to PSN_APPLY (its dialog result).
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1

// Messages from a page to its sheet: the page has changes (the Apply button) or has none.
#define PSM_CHANGED (WM_USER + 104)
#define PSM_UNCHANGED (WM_USER + 109)
