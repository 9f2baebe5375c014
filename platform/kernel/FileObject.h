// An open file: the host descriptor and the access the handle was opened with.
#pragma once

#include <string>

#include "HandleTable.h"

namespace standin::kernel {

class FileObject : public KernelObject {
 public:
  FileObject(int fd, bool canRead, bool canWrite, std::string deleteOnClose)
      : fd_(fd), canRead_(canRead), canWrite_(canWrite), deleteOnClose_(std::move(deleteOnClose)) {}
  ~FileObject() override;

  int Descriptor() const { return fd_; }
  bool CanRead() const { return canRead_; }
  bool CanWrite() const { return canWrite_; }

 private:
  int fd_;
  bool canRead_;
  bool canWrite_;
  std::string deleteOnClose_;
};

}  // namespace standin::kernel
