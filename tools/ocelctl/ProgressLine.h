// What a long job has done, on a terminal line of its own rewritten in place: the page played of
// the job's pages, and within a page played band by band, how much of it. Nothing when the stream
// is not a terminal, nor for a job of one page played whole. The line is ended before anything
// else is said.
#pragma once

#include <windows.h>

#include <ostream>

class ProgressLine {
 public:
  ProgressLine(std::ostream& out, bool terminal) : m_out(out), m_terminal(terminal) {}
  ~ProgressLine() { End(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // After each page: the pages done.
  void Page(ULONG done, ULONG total);
  // After each band of a page: the page being played and the share of it done, in whole percent
  // (said again only when it changes).
  void Band(ULONG page, ULONG total, ULONG bandsDone, ULONG bands);
  // Ends the line when one was shown.
  void End();

 private:
  void Show(ULONG page, ULONG total, int percent);

  std::ostream& m_out;
  bool m_terminal;
  bool m_shown = false;
  ULONG m_page = 0;
  int m_percent = -1;
};
