// One consistent view of the registry for a call that reads many values (a printer's record with
// its jobs, the forms of a server): while a view lives, this process's reads share one read
// transaction, and each read costs no transaction of its own. Another process's writes are seen
// from the first read after the last view ends; a write of this process ends the shared view, and
// the next read takes a new one. Views nest. Not a platform API.
#pragma once

namespace standin {

class RegistryReadView {
 public:
  RegistryReadView();
  ~RegistryReadView();
  RegistryReadView(const RegistryReadView&) = delete;
  RegistryReadView& operator=(const RegistryReadView&) = delete;
};

}  // namespace standin
