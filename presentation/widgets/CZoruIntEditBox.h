// An edit control holding an integer between limits (widget type 12). What the user types is
// filtered at every change (digits, and a leading minus sign when the lower end is negative); the
// number is taken, limited and shown again when the control loses the focus or the page is
// applied. The limits are the feature's when the snapshot gives them (above 0), else the record's.
#pragma once

#include <string>

#include "presentation/widgets/CZoruWidget.h"

class CZoruIntEditBox : public CZoruWidget {
 public:
  explicit CZoruIntEditBox(CZoruWidgetInfo& info);

  // With a text, writes it into the control and puts the caret at its end; without, nothing.
  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void UpdateValue() override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  int ApplyValue() override;

  int MaxValue() const { return m_maxValue; }
  int MinValue() const { return m_minValue; }
  // The text's number times the scale, rounded, then held within the limits.
  int ParseAndClamp(const std::u16string& text);
  // What the filter makes of a text the user changed (the filter's rules, without the control).
  std::u16string FilteredText(const std::u16string& text) const;
  // The decimal text of a number.
  static std::u16string ValueText(int value);

 protected:
  static constexpr int kReadChars = 20;

  // The control's text, at most kReadChars - 1 characters.
  static std::u16string ReadText(HWND control);
  // The input filter on the control at a change.
  void FilterInput(HWND control);
  // Takes the text as the value and shows the value (flags 3).
  void TakeText(const std::u16string& text);
  int UpperBound();
  int LowerBound();
  // Whether the text's number (times the scale) lies below the lower limit.
  bool IsBelowLowerBound(const std::u16string& text);

  // The value is being written into the control: its echo is not the user's typing.
  bool Pushing() const { return m_pushing; }

 private:
  // The text's leading number times the scale, rounded half away from zero.
  double ScaledNumber(const std::u16string& text) const;

  float m_scale = 1.0F;
  int m_maxValue;
  int m_minValue;
  bool m_pushing = false;
};
