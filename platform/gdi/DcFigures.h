// The figures of a drawing call or of a context's open path, in 28.4 surface coordinates: lines
// and cubic Béziers, open or closed, handed to the engine as one path.
#pragma once

#include <vector>

#include "EnginePath.h"
#include "winddi.h"

class DcFigures {
 public:
  void MoveTo(POINTFIX pt);
  // Goes on from pt: the open figure ending there continues, otherwise a new one starts there.
  void ContinueFrom(POINTFIX pt);
  void LineTo(POINTFIX pt);
  // A cubic Bézier from the current point through two control points to an end point.
  void BezierTo(POINTFIX c1, POINTFIX c2, POINTFIX end);
  void Close();
  void Append(const DcFigures& other);
  void Clear() { m_figures.clear(); }
  bool IsEmpty() const { return m_figures.empty(); }
  // Every figure closed (for fills of a path).
  void CloseAll();
  // The engine's path of them; the caller deletes it with EngDeletePath. Null when out of memory.
  PATHOBJ* ToPath() const;

 private:
  std::vector<SubPath> m_figures;
};
