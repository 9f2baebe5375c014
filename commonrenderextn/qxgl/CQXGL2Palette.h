// The pen palette of the vector language: 256 pens, each a colour and a width, found by value and
// defined on the printer the first time they are needed. Pens 0 and 1 are never chosen by colour;
// once all 256 are in use, pens 2 to 255 are redefined in turn.
#pragma once

#include <windows.h>

class CQXGL2Context;

class CQXGL2Palette {
 public:
  static constexpr LONG kPens = 256;
  static constexpr LONG kFirstFreePen = 2;
  static constexpr LONG kUndefinedColor = -1;
  static constexpr LONG kUndefinedWidth = -9999;
  // Flags of SetPen and SelectPen.
  static constexpr DWORD kColor = 1;
  static constexpr DWORD kWidth = 2;

  explicit CQXGL2Palette(CQXGL2Context& context);
  ~CQXGL2Palette();
  CQXGL2Palette(const CQXGL2Palette&) = delete;
  CQXGL2Palette& operator=(const CQXGL2Palette&) = delete;

  void Init();
  LONG GetNumberOfPens();
  // Defines the flagged attributes of a pen that differ from what it holds.
  void SetPen(LONG pen, LONG color, LONG width, DWORD flags);
  // Chooses (defining when needed) and selects the pen of that colour and width.
  void SelectPen(LONG color, LONG width, DWORD flags);
  // Pens first .. first + count - 1 take the colours of the list.
  void SetPalette(LONG count, const DWORD* colors, LONG first);

  LONG PenCount() const { return m_lPenCount; }
  LONG PenColor(LONG pen) const { return m_aPens[pen].lColor; }

 private:
  struct Pen {
    LONG lColor;
    LONG lWidth;
  };

  Pen m_aPens[kPens];
  CQXGL2Context& m_context;
  LONG m_lPenCount = kFirstFreePen;
  LONG m_lNextRecycled = kFirstFreePen;
  LONG m_lCapacity = kPens;
};
