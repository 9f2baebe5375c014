// A fixed sequence of nodes, as node lists and attribute maps hand them out: a snapshot that holds a
// reference on each node, so removing a node from the tree does not change or free the list.
#pragma once

#include <vector>

#include "ComObject.h"
#include "ComReference.h"
#include "msxml6.h"

namespace ole::xml {

template <class Interface>
class XmlNodeSequence : public ComObject<Interface> {
 public:
  explicit XmlNodeSequence(std::vector<ComReference<IXMLDOMNode>> nodes) : m_nodes(std::move(nodes)) {}

  HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size()) return S_FALSE;
    *item = ComReference<IXMLDOMNode>(m_nodes[index]).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    *length = static_cast<LONG>(m_nodes.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    if (m_cursor >= m_nodes.size()) return S_FALSE;
    *item = ComReference<IXMLDOMNode>(m_nodes[m_cursor++]).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE reset() override {
    m_cursor = 0;
    return S_OK;
  }

 protected:
  bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, SequenceIid()); }
  virtual REFIID SequenceIid() const = 0;
  const std::vector<ComReference<IXMLDOMNode>>& Nodes() const { return m_nodes; }

 private:
  std::vector<ComReference<IXMLDOMNode>> m_nodes;
  size_t m_cursor = 0;
};

}  // namespace ole::xml
