// One page played onto one band of a driver's surface: each record of the page becomes the
// platform's drawing call (fill, stroke, block transfer, text), made through the engine's dispatch
// with a brush, a path, a clip object and a colour translation made by the engine, and clipped to
// the band and to the record's clip. Played in strips of the band's rows, each strip plays the
// records whose device area meets it, clipped to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DeviceMapping.h"
#include "DeviceRegion.h"
#include "standin/PrintDocument.h"

class PagePlayer : public standin::PageStrips {
 public:
  PagePlayer(const standin::Page& page, const standin::PlayTarget& target);
  ~PagePlayer() override;
  PagePlayer(const PagePlayer&) = delete;
  PagePlayer& operator=(const PagePlayer&) = delete;

  // FALSE with a message when the target is unusable or a call was refused (the others are made).
  [[nodiscard]] BOOL Play(std::string& error);
  [[nodiscard]] BOOL PlayRows(LONG top, LONG bottom, std::string& error) override;

 private:
  struct Resources;
  // A clip's visible area in the band, made once from its parent's and its own path.
  struct Visible {
    std::optional<DeviceRegion> region;  // none: all of bounds
    RECTL bounds;
    bool empty;
    bool rectangle;
    std::optional<std::vector<RECTL>> rectangles;  // when first asked for
  };
  // Rows [first, last] of the band a record may draw on, found once for the band.
  struct Rows {
    double first;
    double last;
  };
  [[nodiscard]] BOOL PlayRecords(bool onlyMeeting, std::string& error);
  bool UsableTarget(std::string& error) const;
  bool MakeResources(std::string& error);
  void FindRows();
  Rows RowsOf(const standin::PageDrawing& drawing) const;
  Rows PathRows(const standin::PagePath& path, double pad) const;
  Visible& VisibleOf(int32_t clip);
  // The area within a parent's (null: the band) and within a clip path.
  Visible Within(const Visible* parent, const standin::ClipPath& path) const;
  void SetClip(CLIPOBJ* pco, Visible& visible);
  ULONG DeviceColor(const standin::PageColor& color) const;
  [[nodiscard]] BOOL Draw(const standin::PageDrawing& drawing, CLIPOBJ* pco, const RECTL& visible);
  [[nodiscard]] BOOL Fill(const standin::FillRecord& fill, CLIPOBJ* pco);
  [[nodiscard]] BOOL Stroke(const standin::StrokeRecord& stroke, CLIPOBJ* pco);
  [[nodiscard]] BOOL Text(const standin::TextRecord& text, CLIPOBJ* pco);

  const standin::Page& m_page;
  standin::PlayTarget m_target;
  DeviceMapping m_mapping;
  RECTL m_whole;             // the band
  RECTL m_band;              // the rows being played: the band, or a strip of it
  std::vector<Rows> m_rows;  // per record, when first played in strips
  std::unique_ptr<Resources> m_resources;
  // The areas made for the rows being played; dropped all together when they hold too much.
  std::unordered_map<int32_t, Visible> m_visible;
  size_t m_visibleBytes = 0;
};
