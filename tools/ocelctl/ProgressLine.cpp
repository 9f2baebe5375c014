#include "tools/ocelctl/ProgressLine.h"

namespace {

// The share of a page said while it is played.
constexpr int kWhole = 100;

}  // namespace

void ProgressLine::Page(ULONG done, ULONG total) {
  if (total < 2) return;
  Show(done, total, kWhole);
}

void ProgressLine::Band(ULONG page, ULONG total, ULONG bandsDone, ULONG bands) {
  if (bands < 2 || bandsDone >= bands) return;
  const int percent = static_cast<int>(ULONGLONG{bandsDone} * kWhole / bands);
  if (page == m_page && percent == m_percent) return;
  Show(page, total, percent);
}

void ProgressLine::End() {
  if (m_shown) m_out << "\n" << std::flush;
  m_shown = false;
}

void ProgressLine::Show(ULONG page, ULONG total, int percent) {
  m_page = page;
  m_percent = percent;
  if (!m_terminal) return;
  // Spaces after the text clear what a longer line before it left.
  m_out << "\rprinting page " << page << " of " << total;
  if (percent < kWhole) m_out << ", " << percent << " %";
  m_out << "      " << std::flush;
  m_shown = true;
}
