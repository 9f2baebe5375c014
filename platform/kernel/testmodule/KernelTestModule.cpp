// Test module: DllMain appends "<reason> <reserved null?> <thread id>" to the file named by
// OCEL_TEST_MODULE_LOG; OCEL_TEST_MODULE_FAIL_ATTACH=1 makes the attach fail. Its static
// initialiser takes a block of the local heap, as a library's initialiser allocates.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Record(DWORD reason, LPVOID reserved) {
  const char* log = std::getenv("OCEL_TEST_MODULE_LOG");
  if (!log) return;
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "%u %d %u\n", reason, reserved == nullptr ? 1 : 0, GetCurrentThreadId());
    std::fclose(f);
  }
}

// Whether the block came; given back at once.
bool TakeBlock() {
  HLOCAL block = LocalAlloc(LMEM_FIXED, 16);
  if (block == nullptr) return false;
  LocalFree(block);
  return true;
}

const bool g_initialiserGotBlock = TakeBlock();

}  // namespace

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  Record(reason, reserved);
  if (reason == DLL_PROCESS_ATTACH) {
    const char* fail = std::getenv("OCEL_TEST_MODULE_FAIL_ATTACH");
    if (fail && fail[0] == '1') return FALSE;
  }
  return TRUE;
}

extern "C" DECLSPEC_EXPORT int KernelTestModuleAnswer() { return 42; }

extern "C" DECLSPEC_EXPORT int KernelTestModuleInitialiserGotBlock() { return g_initialiserGotBlock ? 1 : 0; }
