// One page of the model as a reader makes it, within what a page may cost: its drawing calls
// (records, clips, and the tiles and forms a PDF repeats, counted as they are made), the points of
// its paths, and how deep its clips nest. Once a limit is passed the page stays refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standin/PrintDocument.h"

class PageBuilder {
 public:
  explicit PageBuilder(const standin::OpenOptions& options);

  // Starts a page of that size (points), forgetting the one before.
  void Start(double width, double height);
  // The page made since Start, moved out.
  standin::Page Take();

  // A drawing inside a clip (-1: none); false with a message when the page would pass a limit.
  bool Add(standin::PageDrawing drawing, std::int32_t clip, std::string& error);
  // A clip nested in parent (-1: the page); its index in clip.
  bool AddClip(standin::ClipPath path, std::int32_t parent, std::int32_t& clip, std::string& error);
  // Calls about to be made from one repeated piece (a pattern's tiles): refused before the first
  // one when they cannot all fit.
  bool Expect(std::uint64_t calls, std::string& error);
  // Points a path being read may still have.
  std::uint64_t PointsLeft() const;

 private:
  bool Charge(std::uint64_t calls, std::uint64_t points, std::string& error);

  const standin::OpenOptions& m_options;
  standin::Page m_page;
  std::vector<std::uint16_t> m_depths;  // of each clip
  std::uint64_t m_calls = 0;
  std::uint64_t m_points = 0;
};
