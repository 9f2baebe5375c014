// What every reader promises of the document it answers, checked by the fuzzing programs: an
// error with a message or a document within the open options' limits whose records hold together,
// and that plays onto a small surface.
#pragma once

#include <cstdint>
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

// Answers the path's points, to be held to the page's limit.
inline size_t CheckPath(const standin::PagePath& path) {
  size_t points = 0;
  for (standin::PathVerb verb : path.verbs) {
    points += verb == standin::PathVerb::BezierTo ? 3 : verb == standin::PathVerb::Close ? 0 : 1;
  }
  Require(points == path.points.size());
  return points;
}

inline void CheckPage(const standin::Page& page, const standin::OpenOptions& options) {
  Require(page.width > 0 && page.height > 0 && page.width <= options.maxPageSide && page.height <= options.maxPageSide);
  Require(page.records.size() + page.clips.size() <= options.maxRecordsPerPage);
  size_t points = 0;
  std::vector<std::uint32_t> depths;
  for (const standin::ClipState& clip : page.clips) {
    points += CheckPath(clip.path.path);
    Require(clip.parent >= -1 && clip.parent < static_cast<int32_t>(depths.size()));
    depths.push_back(clip.parent >= 0 ? depths[static_cast<size_t>(clip.parent)] + 1 : 1);
    Require(depths.back() <= options.maxClipDepth);
  }
  for (const standin::PageRecord& record : page.records) {
    Require(record.clip >= -1 && record.clip < static_cast<int32_t>(page.clips.size()));
    if (const auto* fill = std::get_if<standin::FillRecord>(&record.drawing)) points += CheckPath(fill->path);
    if (const auto* stroke = std::get_if<standin::StrokeRecord>(&record.drawing)) points += CheckPath(stroke->path);
    if (const auto* picture = std::get_if<standin::ImageRecord>(&record.drawing)) {
      const standin::PageImage& image = *picture->image;
      const auto pixels = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
      Require(image.width > 0 && image.height > 0 && pixels <= options.maxImagePixels);
      Require(image.rgb.size() == pixels * 3 && (image.alpha.empty() || image.alpha.size() == pixels));
    }
  }
  Require(points <= options.maxPointsPerPage);
}

// Limits small enough for a fuzzing program's memory.
inline standin::OpenOptions SmallLimits() {
  standin::OpenOptions options;
  options.maxPages = 4;
  options.maxImagePixels = 1 << 20;
  options.maxDocumentImagePixels = 1 << 21;
  options.maxRecordsPerPage = 20000;
  options.maxPointsPerPage = 200000;
  return options;
}

// Where each page is played: a band of at most width x height pixels in the middle of the page.
struct PlayBand {
  LONG dpi = 10;
  LONG width = 48;
  LONG height = 48;
};

// A reader's answer: false with a message, or pages that keep the promises and play (a band in
// the middle of each page, by default at a low resolution).
// A document that keeps the promises and plays.
inline void CheckDocument(const standin::PrintDocument& document, const standin::OpenOptions& options,
                          const PlayBand& band) {
  Require(document.PageCount() > 0 && document.PageCount() <= options.maxPages);
  for (ULONG i = 0; i < document.PageCount(); ++i) CheckPage(document.PageAt(i), options);
  HBITMAP bitmap = EngCreateBitmap(SIZEL{band.width, band.height}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* surface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  std::string playError;
  for (ULONG i = 0; i < document.PageCount(); ++i) {
    const SIZEL size = document.PageSizePixels(i, band.dpi, band.dpi);
    const standin::PlayTarget target{surface,
                                     nullptr,
                                     band.dpi,
                                     band.dpi,
                                     POINTL{size.cx / 2 - band.width / 2, size.cy / 2 - band.height / 2},
                                     SIZEL{band.width, band.height}};
    document.PlayPage(i, target, playError);
  }
  EngUnlockSurface(surface);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}

inline void CheckRead(bool read, const std::string& error, std::vector<standin::Page> pages,
                      const standin::OpenOptions& options, const PlayBand& band = {}) {
  if (!read) {
    Require(!error.empty());
    return;
  }
  Require(!pages.empty());
  CheckDocument(standin::PrintDocument(std::move(pages)), options, band);
}

}  // namespace jobinputpromises
