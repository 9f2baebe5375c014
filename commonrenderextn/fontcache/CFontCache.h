// Which characters the printer already holds as soft fonts: 47 direct-mapped entries, each one
// font's characters sharing one high byte, downloaded as the soft font numbered after the entry.
#pragma once

#include <windows.h>

class CFontCache {
 public:
  // What a look-up answers.
  enum : DWORD {
    HIT = 0,      // the character is downloaded: print it
    NO_CHAR = 1,  // the soft font exists but not the character: download the character
    NO_FONT = 2,  // the soft font must be (re)defined, then the character downloaded
  };
  static constexpr DWORD kEntries = 47;

  // Looks up a character of a font, records it as downloaded from now on, and gives the soft-font
  // identifier to use.
  DWORD DoesItHit(WCHAR code, ULONG fontId, DWORD* softFontId);

 private:
  struct Entry {
    ULONG fontId = 0;
    BYTE highByte = 0;
    BOOL inUse = FALSE;
    DWORD downloaded[8] = {};  // one bit per low byte
  };
  Entry m_entries[kEntries];
};
