#include "common/zdf/CZoruCabExtraction.h"

#include <setupapi.h>
#include <strsafe.h>

#include "common/diagnostics/Refuse.h"

namespace {

struct ExtractionContext {
  WCHAR destination[MAX_PATH];
  WCHAR member[MAX_PATH];
  // The error of taking the member out, which the walk goes on past.
  DWORD writeError;
  bool found;
};

UINT CALLBACK OnCabinetNotification(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
  if (notification == SPFILENOTIFY_FILEEXTRACTED && context && param1) {
    const auto* paths = reinterpret_cast<const FILEPATHS_W*>(param1);
    if (paths->Win32Error != NO_ERROR) static_cast<ExtractionContext*>(context)->writeError = paths->Win32Error;
    return NO_ERROR;
  }
  if (notification != SPFILENOTIFY_FILEINCABINET || !context || !param1) return NO_ERROR;
  auto* wanted = static_cast<ExtractionContext*>(context);
  auto* file = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
  if (!file->NameInCabinet || _wcsicmp(file->NameInCabinet, wanted->member) != 0) return FILEOP_SKIP;
  wanted->found = true;
  StringCchCopyW(file->FullTargetName, MAX_PATH, wanted->destination);
  return FILEOP_DOIT;
}

}  // namespace

BOOL CZoruCabExtraction::ExtractFile(LPCWSTR memberName, LPCWSTR destinationPath, LPCWSTR cabinetPath) {
  constexpr WCHAR kClassAndMethod[] = u"CZoruCabExtraction::ExtractFile";
  m_outcome = Outcome::CabinetUnreadable;
  if (!destinationPath) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA, u"file path is invalid");
    return FALSE;
  }
  if (!cabinetPath) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA, u"cab file path is invalid");
    return FALSE;
  }
  ExtractionContext context{};
  StringCchCopyW(context.destination, MAX_PATH, destinationPath);
  StringCchCopyW(context.member, MAX_PATH, memberName ? memberName : u"");
  if (!SetupIterateCabinetW(cabinetPath, 0, OnCabinetNotification, &context)) return FALSE;
  // A member that could not be taken out is no extraction: its error is the answer's. Data that
  // does not decode is the cabinet's fault; any other error is the destination's (a full disk).
  if (context.writeError != NO_ERROR) {
    m_outcome = context.writeError == ERROR_INVALID_DATA ? Outcome::CabinetUnreadable : Outcome::MemberUnwritten;
    SetLastError(context.writeError);
    return FALSE;
  }
  m_outcome = context.found ? Outcome::Extracted : Outcome::MemberMissing;
  return TRUE;
}
