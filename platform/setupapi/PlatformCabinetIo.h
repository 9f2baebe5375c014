// The file access libmspack works through, done with the platform's own file functions so that
// cabinet and target paths resolve the platform's way. Paths reach it as UTF-8 text.
#pragma once

#include <mspack.h>

#include <string>

#include "windef.h"

namespace setupapi {

class PlatformCabinetIo {
 public:
  // One shared table of functions; it holds no state.
  static mspack_system* System();
  // The platform error of the last open that failed on this thread.
  static DWORD LastOpenError();
  // The error of the last write that failed on this thread (a full disk: ERROR_DISK_FULL).
  static DWORD LastWriteError();

  static std::string ToUtf8(const std::u16string& text);
  static std::u16string FromUtf8(const char* text);
};

}  // namespace setupapi
