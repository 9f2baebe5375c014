/*
 * Holds the live objects in one table keyed by address, under one lock. The table owns a reference
 * to each, so an object lives from Register until Unregister at least, and Find hands out further
 * references.
 */
#include "GdiObject.h"

#include <mutex>
#include <unordered_map>

namespace {

std::mutex g_lock;

// Never freed, so the table stays usable while other statics are destroyed at exit.
std::unordered_map<const void*, std::shared_ptr<GdiObject>>& Live() {
  static auto* live = new std::unordered_map<const void*, std::shared_ptr<GdiObject>>();
  return *live;
}

}  // namespace

HGDIOBJ GdiObject::Register(const std::shared_ptr<GdiObject>& object) {
  if (object == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  Live()[object.get()] = object;
  return object->Handle();
}

HGDIOBJ GdiObject::RegisterStock(const std::shared_ptr<GdiObject>& object) {
  object->m_stock = true;
  return Register(object);
}

std::shared_ptr<GdiObject> GdiObject::Find(const void* handle) {
  if (handle == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  const auto it = Live().find(handle);
  return it != Live().end() ? it->second : nullptr;
}

// Stock objects answer true but stay. Any reference besides the table's blocks removal, including
// one a caller still keeps from Find.
bool GdiObject::Unregister(const void* handle) {
  std::shared_ptr<GdiObject> released;  // freed outside the lock
  std::lock_guard<std::mutex> guard(g_lock);
  const auto it = Live().find(handle);
  if (it == Live().end()) return false;
  if (it->second->IsStock()) return true;
  // An object a context has selected (or saved) stays until the context lets it go.
  if (it->second.use_count() > 1) return false;
  released = std::move(it->second);
  Live().erase(it);
  return true;
}
