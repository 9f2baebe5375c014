// A doubly linked list whose nodes come from the process's local heap. The elements are pointers
// that the list does not own: its owner frees what they point to. An allocation failure is logged
// under the list's own NewNode name, which names the element type, and thrown as
// VOZException(E_OUTOFMEMORY).
#pragma once

#include <windows.h>

#include "common/diagnostics/VOZException.h"

// The method name a list logs its allocation failures under; a list of another element type
// specializes it.
template <typename T>
struct ZoruListNames {
  static constexpr LPCWSTR NewNode = u"CZoruList::NewNode";
};

template <typename T>
class CZoruList {
 public:
  struct Node {
    Node* previous;
    Node* next;
    T element;
  };

  CZoruList() = default;
  ~CZoruList() {
    while (m_pHead != nullptr) RemoveHead();
  }
  CZoruList(const CZoruList&) = delete;
  CZoruList& operator=(const CZoruList&) = delete;

  void AddTail(T element) {
    Node* node = NewNode(element);
    node->previous = m_pTail;
    if (m_pTail != nullptr)
      m_pTail->next = node;
    else
      m_pHead = node;
    m_pTail = node;
    ++m_dwCount;
  }
  void AddHead(T element) {
    Node* node = NewNode(element);
    node->next = m_pHead;
    if (m_pHead != nullptr)
      m_pHead->previous = node;
    else
      m_pTail = node;
    m_pHead = node;
    ++m_dwCount;
  }
  // The head's element, the node freed; a value-initialized element for an empty list.
  T RemoveHead() {
    if (m_pHead == nullptr) return T{};
    Node* node = m_pHead;
    T element = node->element;
    m_pHead = node->next;
    if (m_pHead != nullptr)
      m_pHead->previous = nullptr;
    else
      m_pTail = nullptr;
    LocalFree(node);
    --m_dwCount;
    return element;
  }

  // The first node of a forward walk (follow next until null).
  Node* Head() const { return m_pHead; }
  Node* Tail() const { return m_pTail; }
  DWORD Count() const { return m_dwCount; }
  bool IsEmpty() const { return m_dwCount == 0; }

  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (Node* node = m_pHead; node != nullptr; node = node->next) visit(node->element);
  }

 private:
  static Node* NewNode(T element) {
    auto* node = static_cast<Node*>(LocalAlloc(LPTR, sizeof(Node)));
    if (node == nullptr) ThrowVOZException(ZoruListNames<T>::NewNode, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    node->element = element;
    return node;
  }

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  DWORD m_dwCount = 0;
};
