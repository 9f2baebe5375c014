#include "uiplugin/capability/LocalizedText.h"

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruOption.h"

bool LoadLocalizedText(DWORD stringId, LPWSTR field, LPCWSTR classAndMethod) {
  DWORD needed = 0;
  // The size query answers through needed, which is looked at next.
  static_cast<void>(CStringLocalize::LoadLocalizedStringEx(&stringId, nullptr, &needed));
  if (needed == 0) return false;
  LocalRecord<WCHAR> text(static_cast<WCHAR*>(LocalAlloc(LPTR, (needed + 1) * sizeof(WCHAR))));
  if (text == nullptr) ThrowVOZException(classAndMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  DWORD size = needed + 1;
  if (CStringLocalize::LoadLocalizedStringEx(&stringId, text.get(), &size) != ZORU_SUCCESS) return false;
  // A shown text is cut to its field.
  static_cast<void>(QXStr::QXWcsNCpy(field, ZORU_TEXT_CHARS, text.get(), ZORU_TEXT_CHARS - 1));
  return true;
}
