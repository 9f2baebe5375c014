// Reading of the debug configuration file.
#include "common/diagnostics/CDebugConfigFile.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The first call measures, the second converts. The length includes the terminating NUL, which the
// resize drops: "a.cfg" measures 6 and ends as 5. Failure gives an empty string, which the caller
// refuses.
std::u16string WidePath(const char* path) {
  const int needed = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), needed) != needed) return {};
  wide.resize(static_cast<size_t>(needed - 1));
  return wide;
}

bool ReadWholeFile(const char* path, std::string& contents) {
  const std::u16string widePath = WidePath(path);
  if (widePath.empty()) return false;
  // Sharing for writing lets the file be read while another program holds it open for editing.
  HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(widePath.c_str()), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read > 0) contents.append(chunk, read);
  CloseHandle(file);
  return true;
}

}  // namespace

bool CDebugConfigFile::ForEachEntry(const char* path, const EntryVisitor& visit) {
  if (!path) return false;
  std::string contents;
  if (!ReadWholeFile(path, contents)) return false;
  std::string_view rest(contents);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    // Without a further LF, end is npos and substr takes all that is left, so an unterminated last
    // line counts too.
    const std::string_view line = rest.substr(0, end);
    // npos + 1 would wrap to 0 and visit the same text forever, hence the separate case.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (!visit(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)))) break;
  }
  return true;
}

LONG CDebugConfigFile::ParseInteger(const std::string& text) {
  size_t position = 0;
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  int64_t value = 0;
  for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
    value = value * 10 + (text[position] - '0');
    // Stopping here keeps long digit runs from overflowing the 64-bit value. 2147483648 itself
    // passes, since with a minus sign it is exactly INT_MIN; without one it is cut to 2147483647
    // below.
    if (value > static_cast<int64_t>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<LONG>(value);
}
