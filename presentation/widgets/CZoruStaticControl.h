// A static control showing a text (widget type 19): the text the fill gives it, or the localized
// text of its string id. It has no companion label.
#pragma once

#include <optional>
#include <string>

#include "presentation/widgets/CZoruWidget.h"

class CZoruStaticControl : public CZoruWidget {
 public:
  explicit CZoruStaticControl(CZoruWidgetInfo& info);

  void SetState(int state) override;
  void UpdateValue() override;
  void UpdateState() override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  void SetDisplayText(LPCWSTR text) override;
  // Null when there is none.
  LPCWSTR DisplayText() const { return m_displayText ? m_displayText->c_str() : nullptr; }

 private:
  std::optional<std::u16string> m_displayText;
};
