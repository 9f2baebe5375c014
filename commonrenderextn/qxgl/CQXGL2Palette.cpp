/*
 * Maps colours and widths to printer pens, sending a definition through the context only when no
 * known pen matches. SelectPen() searches the table, lets SetPen() fill a new or recycled pen on a
 * miss, and then makes the pen current. The table mirrors what has been sent, so Init() has to
 * accompany a reset of the printer's pens.
 */
#include "commonrenderextn/qxgl/CQXGL2Palette.h"

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/qxgl/CQXGL2Context.h"

CQXGL2Palette::CQXGL2Palette(CQXGL2Context& context) : m_context(context) {
  ZLogMessage(LogLevel::Verbose, u"CQXGL2Palette::CQXGL2Palette", __LINE__, u"Entering");
  for (Pen& pen : m_aPens) pen = {kUndefinedColor, kUndefinedWidth};
}

CQXGL2Palette::~CQXGL2Palette() = default;

void CQXGL2Palette::Init() {
  ZLogMessage(LogLevel::Verbose, u"CQXGL2Palette::Init", __LINE__, u"Entering");
  for (Pen& pen : m_aPens) pen = {kUndefinedColor, kUndefinedWidth};
  m_lPenCount = kFirstFreePen;
  m_lNextRecycled = kFirstFreePen;
  m_lCapacity = kPens;
}

LONG CQXGL2Palette::GetNumberOfPens() {
  ZLogMessage(LogLevel::Verbose, u"CQXGL2Palette::GetNumberOfPens", __LINE__, u"Entering");
  return m_lCapacity;
}

void CQXGL2Palette::SetPen(LONG pen, LONG color, LONG width, DWORD flags) {
  if (pen < 0 || pen >= kPens) return;
  Pen& entry = m_aPens[pen];
  if ((flags & kColor) && entry.lColor == color) flags &= ~kColor;
  if ((flags & kWidth) && entry.lWidth == width) flags &= ~kWidth;
  if (flags & kColor) {
    entry.lColor = color;
    m_context.SetPenColor(pen, static_cast<DWORD>(color));
  }
  if (flags & kWidth) {
    entry.lWidth = width;
    m_context.SetPenWidth(pen, width);
  }
  // The count is a high-water mark: defining pen 10 first makes it 11, and the next new pen is
  // then 11, not 2.
  if (pen + 1 > m_lPenCount) m_lPenCount = pen + 1;
}

void CQXGL2Palette::SelectPen(LONG color, LONG width, DWORD flags) {
  ZLogMessage(LogLevel::Verbose, u"CQXGL2Palette::SelectPen", __LINE__, u"Entering");
  if (width < 0) {
    ZLogMessage(LogLevel::General, u"CQXGL2Palette::SelectPen", __LINE__, u"Negative pen width in SelectPen() .");
    width = 0;
  }
  LONG pen = -1;
  for (LONG candidate = kFirstFreePen; candidate < m_lPenCount; ++candidate) {
    const Pen& entry = m_aPens[candidate];
    // Attributes that are not flagged are not compared, so a request by colour alone accepts a pen
    // of any width.
    if ((flags & kColor) && entry.lColor != color) continue;
    if ((flags & kWidth) && entry.lWidth != width) continue;
    pen = candidate;
    break;
  }
  if (pen < 0) {
    if (m_lPenCount < kPens) {
      pen = m_lPenCount;
    } else {
      pen = m_lNextRecycled;
      // After pen 255 the turn goes back to pen 2.
      m_lNextRecycled = m_lNextRecycled >= kPens - 1 ? kFirstFreePen : m_lNextRecycled + 1;
    }
    SetPen(pen, color, width, flags);
  }
  if (pen == m_context.CurrentPen()) return;
  if (m_context.PolygonMode() == 2) {
    m_context.SelectPenInPolyline(pen);
  } else {
    m_context.SelectPenCommand(pen);
  }
  m_context.SetCurrentPen(pen);
}

void CQXGL2Palette::SetPalette(LONG count, const DWORD* colors, LONG first) {
  ZLogMessage(LogLevel::Verbose, u"CQXGL2Palette::SetPalette", __LINE__, u"Entering");
  if (!colors || count < 0 || first < 0) return;
  // Entries beyond pen 255 are dropped: ten colours from pen 250 set only 250 to 255.
  for (LONG i = 0; i < count && first + i < kPens; ++i) {
    SetPen(first + i, static_cast<LONG>(colors[i]), 0, kColor);
  }
}
