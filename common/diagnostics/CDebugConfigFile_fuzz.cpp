// The debug configuration file as any bytes: every visited entry is a line of the file split at
// its first "=", integers match an independent reading, and a logger reads the file unharmed.
#include <windows.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TemporaryRoot.h"
#include "common/diagnostics/CDebugConfigFile.h"
#include "common/diagnostics/CZLogger.h"

namespace {

constexpr const char* kConfigPath = "C:\\ZLOG\\DIRORI.cfg";

void WriteConfig(const uint8_t* data, size_t size) {
  CreateDirectoryW(u"C:\\ZLOG", nullptr);
  HANDLE file =
      CreateFileW(u"C:\\ZLOG\\DIRORI.cfg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) abort();
  DWORD written = 0;
  if (size && !WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr)) abort();
  CloseHandle(file);
}

// Leading white space, a sign, then digits, clamped to 32 bits.
LONG ReferenceInteger(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  long double value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    value = value * 10 + (text[at] - '0');
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<LONG>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteConfig(data, size);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lineStart = 0;
  CDebugConfigFile::ForEachEntry(kConfigPath, [&](const std::string& key, const std::string& value) {
    if (key.find('=') != std::string::npos || key.find('\n') != std::string::npos) abort();
    if (value.find('\n') != std::string::npos) abort();
    // The entry is the next line that holds "=", in file order.
    const std::string line = key + "=" + value;
    const size_t found = input.find(line, lineStart);
    if (found == std::string_view::npos || (found > 0 && input[found - 1] != '\n')) abort();
    lineStart = found + line.size();
    if (CDebugConfigFile::ParseInteger(value) != ReferenceInteger(value)) abort();
    return true;
  });
  CZLogger logger(7);
  logger.FilterFlags(0x7FFFFFFF);
  return 0;
}
