// A cabinet as any bytes, walked with every member extracted to one target, as the data-file
// extraction does when two members carry the name it wants. The walk announces the cabinet
// first and answers every extraction it was asked for; an extraction that succeeds leaves the
// member's announced size on disk, one that fails leaves no file behind; a failed walk says why.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "PlatformFiles.h"
#include "TemporaryRoot.h"
#include "setupapi.h"
#include "windows.h"

namespace {

constexpr char16_t kCabinet[] = u"C:\\Windows\\Temp\\input.cab";
constexpr char16_t kTarget[] = u"C:\\Windows\\Temp\\member.out";

DWORD TargetSize() {
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!GetFileAttributesExW(kTarget, GetFileExInfoStandard, &attributes)) abort();
  return attributes.nFileSizeLow;
}

struct Walk {
  std::vector<UINT> notifications;
  DWORD announcedSize = 0;
  bool awaitingExtraction = false;

  static UINT CALLBACK Callback(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
    return static_cast<Walk*>(context)->On(notification, param1);
  }

  UINT On(UINT notification, UINT_PTR param1) {
    if (notifications.empty() != (notification == SPFILENOTIFY_CABINETINFO)) abort();
    notifications.push_back(notification);
    if (notification == SPFILENOTIFY_FILEINCABINET) {
      if (awaitingExtraction) abort();
      auto* member = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
      if (!member->NameInCabinet) abort();
      announcedSize = member->FileSize;
      lstrcpynW(member->FullTargetName, kTarget, MAX_PATH);
      awaitingExtraction = true;
      return FILEOP_DOIT;
    }
    if (notification == SPFILENOTIFY_FILEEXTRACTED) {
      if (!awaitingExtraction) abort();
      awaitingExtraction = false;
      const auto* paths = reinterpret_cast<const FILEPATHS_W*>(param1);
      if (paths->Win32Error == ERROR_SUCCESS) {
        if (TargetSize() != announcedSize) abort();
        DeleteFileW(kTarget);
      } else if (GetFileAttributesW(kTarget) != INVALID_FILE_ATTRIBUTES) {
        abort();
      }
    }
    return NO_ERROR;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!standin::testing::WritePlatformFile(kCabinet, data, size)) abort();
  Walk walk;
  SetLastError(ERROR_SUCCESS);
  if (!SetupIterateCabinetW(kCabinet, 0, Walk::Callback, &walk)) {
    if (GetLastError() == ERROR_SUCCESS) abort();
  } else if (walk.awaitingExtraction) {
    abort();
  }
  DeleteFileW(kTarget);
  return 0;
}
