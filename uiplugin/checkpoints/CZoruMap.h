// A map from keys to values kept as a list of local-heap elements, newest first; lookups walk it.
// Keys are unique. Allocation failures are logged and thrown as VOZException(E_OUTOFMEMORY).
#pragma once

#include <windows.h>

#include "common/ownership/LocalBlock.h"
#include "uiplugin/checkpoints/CZoruList.h"

template <typename K, typename V>
class CZoruMap {
 public:
  struct MapElement {
    K key;
    V value;
  };

  CZoruMap() = default;
  ~CZoruMap() { Clear(); }
  CZoruMap(const CZoruMap&) = delete;
  CZoruMap& operator=(const CZoruMap&) = delete;

  // The key's value; a missing key gets a new element {key, 0}.
  V& operator[](K key) { return Find(key, u"CZoruMap<unsigned int,int>::operator []")->value; }
  // Updates the key's value, or adds {key, value}.
  void Insert(K key, V value) { Find(key, u"CZoruMap<unsigned int,int>::Insert")->value = value; }
  // The key's value when present.
  bool Lookup(K key, V* value) const {
    for (auto* node = m_elements.Head(); node != nullptr; node = node->next) {
      if (node->element->key == key) {
        if (value != nullptr) *value = node->element->value;
        return true;
      }
    }
    return false;
  }
  void Clear() {
    while (!m_elements.IsEmpty()) LocalFree(m_elements.RemoveHead());
    m_dwCount = 0;
  }
  DWORD Count() const { return m_dwCount; }
  bool IsEmpty() const { return m_dwCount == 0; }

 private:
  MapElement* Find(K key, LPCWSTR method) {
    for (auto* node = m_elements.Head(); node != nullptr; node = node->next) {
      if (node->element->key == key) return node->element;
    }
    auto* element = static_cast<MapElement*>(LocalAlloc(LPTR, sizeof(MapElement)));
    if (element == nullptr) ThrowVOZException(method, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    element->key = key;
    // The list owns the element once it holds it.
    LocalBlock owned(element);
    m_elements.AddHead(element);
    owned.release();
    ++m_dwCount;
    return element;
  }

  DWORD m_dwCount = 0;
  CZoruList<MapElement*> m_elements;
};

template <>
struct ZoruListNames<CZoruMap<unsigned int, int>::MapElement*> {
  static constexpr LPCWSTR NewNode = u"CZoruList<struct CZoruMap<unsigned int,int>::MapElement *>::NewNode";
};
