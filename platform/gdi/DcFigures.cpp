/*
 * Collects the figures of a drawing point by point and hands them to the engine as one path. A
 * figure carries one Bézier flag per point after its first, so the flag of points[i] is bezier[i -
 * 1], and the appending methods must grow both lists together. Drawing goes on in the last figure
 * until that is closed.
 */
#include "DcFigures.h"

void DcFigures::MoveTo(POINTFIX pt) {
  SubPath figure;
  figure.points.push_back(pt);
  m_figures.push_back(std::move(figure));
}

void DcFigures::ContinueFrom(POINTFIX pt) {
  if (!m_figures.empty() && !m_figures.back().closed) {
    const POINTFIX end = m_figures.back().points.back();
    if (end.x == pt.x && end.y == pt.y) return;
  }
  MoveTo(pt);
}

void DcFigures::LineTo(POINTFIX pt) {
  // After a closed figure the line starts a new one at that figure's first point; with no figure
  // at all it starts at its own end, giving a figure of two equal points.
  if (m_figures.empty() || m_figures.back().closed) MoveTo(m_figures.empty() ? pt : m_figures.back().points.front());
  m_figures.back().points.push_back(pt);
  m_figures.back().bezier.push_back(0);
}

void DcFigures::BezierTo(POINTFIX c1, POINTFIX c2, POINTFIX end) {
  if (m_figures.empty() || m_figures.back().closed) MoveTo(m_figures.empty() ? c1 : m_figures.back().points.front());
  SubPath& figure = m_figures.back();
  figure.points.insert(figure.points.end(), {c1, c2, end});
  figure.bezier.insert(figure.bezier.end(), {1, 1, 1});
}

void DcFigures::Close() {
  if (!m_figures.empty()) m_figures.back().closed = true;
}

void DcFigures::Append(const DcFigures& other) {
  m_figures.insert(m_figures.end(), other.m_figures.begin(), other.m_figures.end());
}

void DcFigures::CloseAll() {
  for (SubPath& figure : m_figures) figure.closed = true;
}

PATHOBJ* DcFigures::ToPath() const {
  PATHOBJ* ppo = EngCreatePath();
  EnginePath* path = EnginePath::FromObject(ppo);
  if (path == nullptr) return nullptr;
  for (const SubPath& figure : m_figures) {
    path->MoveTo(figure.points.front());
    size_t i = 1;
    // Flags 0 0 1 1 1 make one LineTo of 2 points, then one BezierTo of 3; i starts at 1 because
    // MoveTo took the first point.
    while (i < figure.points.size()) {
      // Runs of lines or of Béziers as the engine takes them.
      size_t j = i;
      while (j < figure.points.size() && figure.bezier[j - 1] == figure.bezier[i - 1]) ++j;
      if (figure.bezier[i - 1] != 0) {
        path->BezierTo(&figure.points[i], static_cast<ULONG>(j - i));
      } else {
        path->LineTo(&figure.points[i], static_cast<ULONG>(j - i));
      }
      i = j;
    }
    if (figure.closed) path->CloseFigure();
  }
  return ppo;
}
