// What every reader promises of the document it answers, checked by the fuzzing programs: an
// error with a message or a document within the open options' limits whose records hold together,
// and that plays onto a small surface.
#pragma once

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "standin/GdiEngine.h"
#include "standin/PrintDocument.h"

namespace jobinputpromises {

inline void Require(bool promise) {
  if (!promise) std::abort();
}

inline void CheckPath(const standin::PagePath& path) {
  size_t points = 0;
  for (standin::PathVerb verb : path.verbs) {
    points += verb == standin::PathVerb::BezierTo ? 3 : verb == standin::PathVerb::Close ? 0 : 1;
  }
  Require(points == path.points.size());
}

inline void CheckPage(const standin::Page& page, const standin::OpenOptions& options) {
  Require(page.width > 0 && page.height > 0 && page.width <= options.maxPageSide &&
          page.height <= options.maxPageSide);
  Require(page.records.size() + page.clips.size() <= options.maxRecordsPerPage);
  for (const standin::ClipState& clip : page.clips) {
    for (const standin::ClipPath& path : clip.paths) CheckPath(path.path);
  }
  for (const standin::PageRecord& record : page.records) {
    Require(record.clip >= -1 && record.clip < static_cast<int32_t>(page.clips.size()));
    if (const auto* fill = std::get_if<standin::FillRecord>(&record.drawing)) CheckPath(fill->path);
    if (const auto* stroke = std::get_if<standin::StrokeRecord>(&record.drawing)) CheckPath(stroke->path);
    if (const auto* picture = std::get_if<standin::ImageRecord>(&record.drawing)) {
      const standin::PageImage& image = *picture->image;
      const auto pixels = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
      Require(image.width > 0 && image.height > 0 && pixels <= options.maxImagePixels);
      Require(image.rgb.size() == pixels * 3 && (image.alpha.empty() || image.alpha.size() == pixels));
    }
  }
}

// Limits small enough for a fuzzing program's memory.
inline standin::OpenOptions SmallLimits() {
  standin::OpenOptions options;
  options.maxPages = 4;
  options.maxImagePixels = 1 << 20;
  options.maxDocumentImagePixels = 1 << 21;
  options.maxRecordsPerPage = 20000;
  return options;
}

// A reader's answer: false with a message, or pages that keep the promises and play (a band in
// the middle of each page, at a low resolution).
inline void CheckRead(bool read, const std::string& error, std::vector<standin::Page> pages,
                      const standin::OpenOptions& options) {
  if (!read) {
    Require(!error.empty());
    return;
  }
  Require(!pages.empty() && pages.size() <= options.maxPages);
  for (const standin::Page& page : pages) CheckPage(page, options);
  const standin::PrintDocument document(std::move(pages));
  HBITMAP bitmap = EngCreateBitmap(SIZEL{48, 48}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* surface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  std::string playError;
  for (ULONG i = 0; i < document.PageCount(); ++i) {
    const SIZEL size = document.PageSizePixels(i, 10, 10);
    const standin::PlayTarget target{surface, nullptr, 10, 10, POINTL{size.cx / 2 - 24, size.cy / 2 - 24},
                                     SIZEL{48, 48}};
    document.PlayPage(i, target, playError);
  }
  EngUnlockSurface(surface);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}

}  // namespace jobinputpromises
