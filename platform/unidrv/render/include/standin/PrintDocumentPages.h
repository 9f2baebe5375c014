// The pages of a print job's document (standin/PrintDocument.h) as the render side plays them.
#pragma once

#include <map>

#include "standin/PrintDocument.h"
#include "standin/RenderHost.h"

namespace standin {

class PrintDocumentPages : public RenderPageSource {
 public:
  // The document outlives the pages.
  explicit PrintDocumentPages(const PrintDocument& document) : m_document(document) {}

  ULONG PageCount() const override { return m_document.PageCount(); }
  BOOL PlayPage(ULONG index, const RenderBand& band, std::string& error) override;
  std::unique_ptr<PageStrips> PlayInStrips(ULONG index, const RenderBand& band, std::string& error) override;
  bool PlaysInStrips() const override { return true; }
  // The page of that index is drawn under the application's own world transform of its device
  // pixels (turned, enlarged or reduced), whose offset (eDx, eDy) is in micrometres; the others as
  // they are.
  void Place(ULONG index, const XFORM& placement) { m_placements[index] = placement; }

 private:
  PlayTarget TargetOf(ULONG index, const RenderBand& band) const;

  const PrintDocument& m_document;
  std::map<ULONG, XFORM> m_placements;
};

}  // namespace standin
