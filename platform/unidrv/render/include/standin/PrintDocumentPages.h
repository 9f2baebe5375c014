// The pages of a print job's document (standin/PrintDocument.h) as the render side plays them.
#pragma once

#include "standin/PrintDocument.h"
#include "standin/RenderHost.h"

namespace standin {

class PrintDocumentPages : public RenderPageSource {
 public:
  // The document outlives the pages.
  explicit PrintDocumentPages(const PrintDocument& document) : m_document(document) {}

  ULONG PageCount() const override { return m_document.PageCount(); }
  BOOL PlayPage(ULONG index, const RenderBand& band, std::string& error) override;

 private:
  const PrintDocument& m_document;
};

}  // namespace standin
