/*
 * Builds one text from the heading and the feature's list in the base class's table, then shows it
 * in a message box.
 */
#include "uiplugin/services/CBubbleHelpFeature.h"

#include <winuser.h>

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/LocalizedText.h"

DWORD CBubbleHelpFeature::OnNotify(DWORD featureId) {
  const std::vector<DWORD>* ids = Messages(featureId);
  if (ids == nullptr) return ZORU_SUCCESS;
  std::u16string text = LocalizedText(*this, HeadingString) + u"\n\n";
  // AppendLine counts the heading toward its limit too, and a line that no longer fits is left out
  // whole.
  for (DWORD id : *ids) AppendLine(text, LocalizedText(*this, id));
  const std::u16string title = LocalizedText(*this, TitleString);
  MessageBoxW(GetForegroundWindow(), text.c_str(), title.c_str(), MB_ICONINFORMATION);
  return ZORU_SUCCESS;
}
