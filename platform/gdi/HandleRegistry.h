// The live objects of one kind that the engine handed out as handles or pointers (the key: the
// object's handle or the platform record it embeds), so that a stale or foreign handle is refused
// instead of followed. Process-wide and thread-safe.
#pragma once

#include <mutex>
#include <unordered_map>

template <typename T>
class HandleRegistry {
 public:
  void Add(const void* key, T* object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_live[key] = object;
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
  // Registers a new object under the platform record it embeds (Object()); null stays null.
  T* Adopt(T* object) {
    if (object != nullptr) Add(object->Object(), object);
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
