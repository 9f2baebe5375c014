// The About dialog (template 929 of the resource library): the printer's name, the version and
// creation date of the plug-in file the driver INI names under "OEMDriverFile1", two localized
// lines, and the description, version and notice of the core printer driver the plug-ins extend.
// One About dialog is open at a time: the widget that opened it and the logo are process-wide.
#pragma once

#include <windows.h>

class CPrinterService;
class CZoruWidget;

// Runs the dialog over the parent window for the widget (its owner gives the resource module,
// the printer service and the texts), inside the library's activation context; nothing is shown
// when that context cannot be activated.
void ShowAboutDialog(HWND parent, CZoruWidget* widget);

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The plug-in's line (control 1664) and the two localized lines; false at the first step that
// fails, the controls after it left as they were.
[[nodiscard]] BOOL AboutFillPluginLine(HWND dialog, CPrinterService* service);
// The core driver's description, version and notice lines; false at the first step that fails.
[[nodiscard]] BOOL AboutFillCoreDriverLine(HWND dialog, CPrinterService* service);
