// An information bubble: the constraint engine sets, per feature, a list of string ids (the first
// the title, the others the lines); a click on the feature's control shows them in a message box.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "uiplugin/features/CZoruFeature.h"

class CGenericBubbleMessage : public CZoruFeature {
 public:
  static constexpr size_t MessageChars = 1024;

  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  // The string ids of a bubble-message list: each piece before a ";" in decimal (0 when it has no
  // digits); the text after the last ";" is not used; without any ";" the whole text is the only id.
  static std::vector<DWORD> ParseMessageIdList(const char* text);

  // The list of a feature, null when it has none.
  const std::vector<DWORD>* Messages(DWORD featureId) const;

 protected:
  // Appends a line and "\n\r" while the text stays within MessageChars.
  static void AppendLine(std::u16string& text, const std::u16string& line);

  std::map<DWORD, std::vector<DWORD>> m_MessageTable;
};
