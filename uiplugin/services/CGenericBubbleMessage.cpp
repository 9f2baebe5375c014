/*
 * Keeps a table of string ids per feature and shows a feature's list in a message box.
 * ConstraintCallBack parses its text and stores, replaces or erases the entry; OnNotify looks it
 * up through Messages, so a click before any list is set shows nothing.
 */
#include "uiplugin/services/CGenericBubbleMessage.h"

#include <winuser.h>

#include <cstdlib>
#include <cstring>

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/LocalizedText.h"

std::vector<DWORD> CGenericBubbleMessage::ParseMessageIdList(const char* text) {
  std::vector<DWORD> ids;
  if (text == nullptr) return ids;
  const char* position = text;
  bool delimited = false;
  for (const char* delimiter = std::strchr(position, ';'); delimiter != nullptr;
       delimiter = std::strchr(position, ';')) {
    const std::string piece(position, delimiter);
    ids.push_back(static_cast<DWORD>(std::atoi(piece.c_str())));
    delimited = true;
    position = delimiter + 1;
  }
  // Even an empty text adds one id here, so only a null text gives an empty list.
  if (!delimited) ids.push_back(static_cast<DWORD>(std::atoi(text)));
  return ids;
}

DWORD CGenericBubbleMessage::ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR, LPCSTR) {
  if (actionData1 == nullptr) return ZORU_SUCCESS;
  // Only the exact text "1" removes the list; "1;" is stored as the id 1.
  if (std::strcmp(actionData1, "1") == 0) {
    m_MessageTable.erase(featureId);
  } else {
    m_MessageTable[featureId] = ParseMessageIdList(actionData1);
  }
  return ZORU_SUCCESS;
}

// The pointer leads into the table and is no longer valid once the feature's entry is erased.
const std::vector<DWORD>* CGenericBubbleMessage::Messages(DWORD featureId) const {
  const auto found = m_MessageTable.find(featureId);
  return found != m_MessageTable.end() ? &found->second : nullptr;
}

void CGenericBubbleMessage::AppendLine(std::u16string& text, const std::u16string& line) {
  const std::u16string added = line + u"\n\r";
  // The comparison is strict, so appending stops at 1023 characters. A line that does not fit is
  // skipped, yet a shorter one after it may still be added.
  if (text.size() + added.size() < MessageChars) text += added;
}

DWORD CGenericBubbleMessage::OnNotify(DWORD featureId) {
  const std::vector<DWORD>* ids = Messages(featureId);
  if (ids == nullptr || ids->empty()) return ZORU_SUCCESS;
  const std::u16string title = LocalizedText(*this, ids->front());
  std::u16string text;
  for (size_t index = 1; index < ids->size(); ++index) AppendLine(text, LocalizedText(*this, (*ids)[index]));
  MessageBoxW(GetForegroundWindow(), text.c_str(), title.c_str(), MB_ICONINFORMATION);
  return ZORU_SUCCESS;
}
