// Why a job's bytes could not be written, in words a person reads: the file they were to go to
// and the reason ("cannot write /root/drives/c/out/x.prn: the folder does not exist").
#pragma once

#include <windows.h>

#include <string>

namespace unidrv {

class OutputProblem {
 public:
  // "cannot write PATH: REASON"; a path on a drive or on the host is shown as the host spells it.
  static std::string Describe(const std::u16string& path, DWORD error);
  // The reason alone, for a platform error code.
  static std::string Reason(DWORD error);
  // Whether the error is the file's own: a full disk is not when the file's disk has room (the
  // spool on the system root is what filled up then), nor a spool file that went missing.
  static bool IsTheFiles(const std::u16string& path, DWORD error);
};

}  // namespace unidrv
