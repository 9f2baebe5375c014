// The live objects of one kind that the engine handed out as handles or pointers (the key: the
// object's handle or the platform record it embeds), so that a stale or foreign handle is refused
// instead of followed. Process-wide and thread-safe.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

template <typename T>
class HandleRegistry {
 public:
  // Takes a new object in under each of its keys and answers it. Out of memory the object is
  // deleted and null answered, as the engine answers a creation that failed: a registration half
  // made would leak the object or leave a key to freed memory.
  T* Adopt(std::unique_ptr<T> object, std::initializer_list<const void*> keys) {
    if (object == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t added = 0;
    try {
      for (const void* key : keys) {
        m_live[key] = object.get();
        ++added;
      }
    } catch (const std::bad_alloc&) {
      for (const void* key : keys) {
        if (added-- == 0) break;
        m_live.erase(key);
      }
      return nullptr;
    }
    return object.release();
  }
  // The same under the platform record the object embeds (Object()); null stays null.
  T* Adopt(std::unique_ptr<T> object) {
    if (object == nullptr) return nullptr;
    const void* key = object->Object();
    return Adopt(std::move(object), {key});
  }
  // The object of a key, or null.
  T* Find(const void* key) const {
    if (key == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_live.find(key);
    return it != m_live.end() ? it->second : nullptr;
  }
  // Removes the object of a key and answers it (null when it was not live).
  T* Take(const void* key) {
    if (key == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_live.find(key);
    if (it == m_live.end()) return nullptr;
    T* object = it->second;
    m_live.erase(it);
    return object;
  }
  // Removes and deletes the object of a key; false when it was not live.
  bool Destroy(const void* key) {
    T* object = Take(key);
    delete object;
    return object != nullptr;
  }

 private:
  mutable std::mutex m_mutex;
  std::unordered_map<const void*, T*> m_live;
};
