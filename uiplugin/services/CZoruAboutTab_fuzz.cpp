// A stored notification date as any text (printer data another program may have written): it is
// shown as a date or as itself, never longer than the line's 256 characters.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "uiplugin/services/CZoruAboutTab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string stored(size / 2, u'\0');
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  stored.resize(stored.find(u'\0') == std::u16string::npos ? stored.size() : stored.find(u'\0'));
  WCHAR shown[CZoruAboutTab::TextChars + 1];
  for (WCHAR& c : shown) c = u'#';
  CZoruAboutTab::VGetDateFormatForNotification(stored.c_str(), shown);
  if (shown[CZoruAboutTab::TextChars] != u'#') abort();
  bool terminated = false;
  for (size_t i = 0; i < CZoruAboutTab::TextChars && !terminated; ++i) terminated = shown[i] == 0;
  if (!terminated) abort();
  return 0;
}
