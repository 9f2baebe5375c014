// Debugger output: kept for tests to read, echoed to stderr when OCEL_DEBUG_OUTPUT=1.
#include "standin/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "CodePage.h"
#include "winbase.h"

namespace standin {
namespace {

std::mutex g_outputMutex;

std::vector<std::u16string>& Lines() {
  static auto* lines = new std::vector<std::u16string>;
  return *lines;
}

void Capture(std::u16string text) {
  static const bool echo = [] {
    const char* value = std::getenv("OCEL_DEBUG_OUTPUT");
    return value && std::string(value) == "1";
  }();
  std::lock_guard<std::mutex> lock(g_outputMutex);
  if (echo) {
    std::string utf8 = crt::CodePage::Utf16ToUtf8(text);
    std::fputs(utf8.c_str(), stderr);
    if (utf8.empty() || utf8.back() != '\n') std::fputc('\n', stderr);
  }
  Lines().push_back(std::move(text));
}

}  // namespace

std::vector<std::u16string> DebugOutputLines() {
  std::lock_guard<std::mutex> lock(g_outputMutex);
  return Lines();
}

std::vector<std::u16string> TakeDebugOutput() {
  std::lock_guard<std::mutex> lock(g_outputMutex);
  std::vector<std::u16string> taken;
  taken.swap(Lines());
  return taken;
}

void ClearDebugOutput() { TakeDebugOutput(); }

}  // namespace standin

extern "C" {

void WINAPI OutputDebugStringW(LPCWSTR text) { standin::Capture(text ? text : u""); }
void WINAPI OutputDebugStringA(LPCSTR text) { standin::Capture(standin::crt::CodePage::AnsiToUtf16(text ? text : "")); }
BOOL WINAPI IsDebuggerPresent() { return FALSE; }

}  // extern "C"
