// A bubble-message list of the data file as any bytes: one id per ";" (one without any), each the
// decimal number of its piece as the C library reads it.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "uiplugin/services/CGenericBubbleMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  const std::vector<DWORD> ids = CGenericBubbleMessage::ParseMessageIdList(text.c_str());
  size_t delimiters = 0;
  for (char c : text) delimiters += c == ';' ? 1 : 0;
  if (ids.size() != (delimiters == 0 ? 1 : delimiters)) abort();
  const size_t firstEnd = text.find(';');
  if (ids[0] != static_cast<DWORD>(std::atoi(text.substr(0, firstEnd).c_str()))) abort();
  return 0;
}
