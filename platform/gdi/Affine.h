// A two-dimensional affine transform in double precision, with the platform's row-vector
// convention: x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
#pragma once

#include <cmath>

class Affine {
 public:
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  static Affine Translation(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }
  static Affine Scaling(double sx, double sy) { return Affine{sx, 0, 0, sy, 0, 0}; }

  double X(double x, double y) const { return x * m11 + y * m21 + dx; }
  double Y(double x, double y) const { return x * m12 + y * m22 + dy; }
  // This transform, then the other one.
  Affine Then(const Affine& next) const {
    return Affine{m11 * next.m11 + m12 * next.m21,         m11 * next.m12 + m12 * next.m22,
                  m21 * next.m11 + m22 * next.m21,         m21 * next.m12 + m22 * next.m22,
                  dx * next.m11 + dy * next.m21 + next.dx, dx * next.m12 + dy * next.m22 + next.dy};
  }
  double Determinant() const { return m11 * m22 - m12 * m21; }
  bool IsInvertible() const { return Determinant() != 0; }
  Affine Inverse() const {
    const double d = Determinant();
    return Affine{m22 / d, -m12 / d, -m21 / d, m11 / d, (m21 * dy - m22 * dx) / d, (m12 * dx - m11 * dy) / d};
  }
  // Whether axis-parallel rectangles stay axis-parallel (no turn other than by half turns).
  bool KeepsAxes() const { return m12 == 0 && m21 == 0; }
  bool IsIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
  // How much it scales lengths on average (for pen widths).
  double LengthScale() const { return std::sqrt(std::fabs(Determinant())); }
};
