/*
 * Builds one page under three limits: drawing calls, path points and clip depth. Add and AddClip
 * pass their cost through Charge before they append anything, so a refused item leaves the page's
 * lists as they were. Start resets the counters and the depths along with the page, because
 * m_depths runs parallel to the page's clips and is indexed by the same numbers.
 */
#include "PageBuilder.h"

#include <utility>
#include <variant>

#include "JobInputTexts.h"

namespace {

std::uint64_t PointsOf(const standin::PageDrawing& drawing) {
  if (const auto* fill = std::get_if<standin::FillRecord>(&drawing)) return fill->path.points.size();
  if (const auto* stroke = std::get_if<standin::StrokeRecord>(&drawing)) return stroke->path.points.size();
  return 0;
}

}  // namespace

PageBuilder::PageBuilder(const standin::OpenOptions& options) : m_options(options) {}

void PageBuilder::Start(double width, double height) {
  m_page = standin::Page{};
  m_page.width = width;
  m_page.height = height;
  m_depths.clear();
  m_calls = 0;
  m_points = 0;
}

standin::Page PageBuilder::Take() { return std::move(m_page); }

bool PageBuilder::Charge(std::uint64_t calls, std::uint64_t points, std::string& error) {
  if (m_calls + calls > m_options.maxRecordsPerPage) {
    // Parks the counter one past the limit so that later requests fail too: with a limit of 10 and
    // 9 used, asking for 5 sets 11, and then even a request for 1 is refused.
    m_calls = m_options.maxRecordsPerPage + 1ull;
    error = JobInputTexts::Text(JobInputText::TooManyCalls, {std::to_string(m_options.maxRecordsPerPage)});
    return false;
  }
  if (m_points + points > m_options.maxPointsPerPage) {
    m_points = m_options.maxPointsPerPage + 1;
    error = JobInputTexts::Text(JobInputText::TooManyPoints, {std::to_string(m_options.maxPointsPerPage)});
    return false;
  }
  m_calls += calls;
  m_points += points;
  return true;
}

bool PageBuilder::Expect(std::uint64_t calls, std::string& error) {
  // A count that fits is not charged here, since each Add charges its own call later.
  if (m_calls + calls <= m_options.maxRecordsPerPage) return true;
  return Charge(calls, 0, error);
}

std::uint64_t PageBuilder::PointsLeft() const {
  return m_points < m_options.maxPointsPerPage ? m_options.maxPointsPerPage - m_points : 0;
}

bool PageBuilder::Add(standin::PageDrawing drawing, std::int32_t clip, std::string& error) {
  if (!Charge(1, PointsOf(drawing), error)) return false;
  m_page.records.push_back(standin::PageRecord{std::move(drawing), clip});
  return true;
}

bool PageBuilder::AddClip(standin::ClipPath path, std::int32_t parent, std::int32_t& clip, std::string& error) {
  // The parent must be the index of a clip already added; a clip on the page itself has depth 1.
  const std::uint32_t depth = parent >= 0 ? m_depths[static_cast<size_t>(parent)] + 1u : 1u;
  if (depth > m_options.maxClipDepth || depth > UINT16_MAX) {
    error = JobInputTexts::Text(JobInputText::ClipsTooDeep, {std::to_string(m_options.maxClipDepth)});
    return false;
  }
  if (!Charge(1, path.path.points.size(), error)) return false;
  m_page.clips.push_back(standin::ClipState{std::move(path), parent});
  m_depths.push_back(static_cast<std::uint16_t>(depth));
  clip = static_cast<std::int32_t>(m_page.clips.size() - 1);
  return true;
}
