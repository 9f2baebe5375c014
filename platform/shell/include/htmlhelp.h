// The compiled HTML help viewer: HtmlHelpW opens a topic of a compiled help file ("file::/topic"
// or the file alone, optionally followed by ">window type"). The stand-in shows no viewer: each
// call is recorded with the shell's launches (function "HtmlHelpW", file the compiled help file,
// parameters the topic, show command the command) and answers no window.
#pragma once

#include "windef.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012

#ifdef __cplusplus
extern "C" {
#endif

// The viewer's window, or null when it could not be opened (the file is missing). The stand-in
// answers null in every case and records why: error 0 when the file exists, ERROR_FILE_NOT_FOUND
// when it does not, ERROR_INVALID_PARAMETER without a file for a command that needs one.
HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);

#ifdef __cplusplus
}
#endif

#define HtmlHelp HtmlHelpW
