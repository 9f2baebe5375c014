#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FreshSystemRootTest.h"
#include "ModuleTable.h"
#include "standin/Faults.h"
#include "standin/Paths.h"
#include "standin/Process.h"
#include "standin/SystemRoot.h"
#include "winbase.h"

namespace {

void ImageMarker() {}

// Loads the test module by bare name through OCEL_MODULE_PATH; its DllMain logs each call as
// "<reason> <reserved-is-null> <thread id>".
class ModuleLoaderTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    log_ = Root() + "/dllmain.log";
    setenv("OCEL_TEST_MODULE_LOG", log_.c_str(), 1);
    setenv("OCEL_MODULE_PATH", (std::string("/nonexistent:") + KERNEL_TEST_MODULE_DIR).c_str(), 1);
    unsetenv("OCEL_TEST_MODULE_FAIL_ATTACH");
  }
  void TearDown() override {
    unsetenv("OCEL_TEST_MODULE_LOG");
    unsetenv("OCEL_TEST_MODULE_FAIL_ATTACH");
    FreshSystemRootTest::TearDown();
  }
  std::vector<std::string> Calls() {
    std::ifstream in(log_);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }
  static std::string Call(DWORD reason, DWORD thread) {
    return std::to_string(reason) + " 1 " + std::to_string(thread);
  }

  std::string log_;
};

TEST_F(ModuleLoaderTest, AttachOnFirstLoadDetachOnLastFree) {
  HMODULE first = LoadLibraryW(u"KernelTestModule");  // any case, ".dll" implied
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibraryExW(u"kerneltestmodule.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  EXPECT_EQ(first, second);
  DWORD self = GetCurrentThreadId();
  EXPECT_EQ(Calls(), std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self)});

  auto answer = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(first, "KernelTestModuleAnswer")));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(first, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // Exports of the libraries it links are not its own.
  EXPECT_EQ(GetProcAddress(first, "GetLastError"), nullptr);

  // Any address inside the module leads back to it.
  HMODULE fromAddress = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(answer), &fromAddress));
  EXPECT_EQ(fromAddress, first);
  EXPECT_EQ(GetModuleHandleW(u"KERNELTESTMODULE.DLL"), first);

  WCHAR name[MAX_PATH];
  DWORD length = GetModuleFileNameW(first, name, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::u16string path(name, length);
  EXPECT_EQ(path.substr(path.size() - 21), u"\\kerneltestmodule.dll");
  EXPECT_EQ(standin::HostPath(name), std::string(KERNEL_TEST_MODULE_DIR) + "/kerneltestmodule.dll");
  standin::kernel::ModuleInfo info;
  ASSERT_TRUE(standin::kernel::LookupModule(first, &info));
  EXPECT_EQ(info.hostPath, std::string(KERNEL_TEST_MODULE_DIR) + "/kerneltestmodule.dll");
  EXPECT_NE(info.dlHandle, nullptr);

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(Calls(), (std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self), Call(DLL_PROCESS_DETACH, self)}));
  EXPECT_EQ(GetModuleHandleW(u"kerneltestmodule.dll"), nullptr);
}

TEST_F(ModuleLoaderTest, ThreadsThatEndNotifyLoadedModules) {
  HMODULE module = LoadLibraryW(u"kerneltestmodule.dll");
  ASSERT_NE(module, nullptr);
  DWORD self = GetCurrentThreadId();
  DWORD plainThread = 0;
  std::thread([&] { plainThread = GetCurrentThreadId(); }).join();
  DWORD createdThread = 0;
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, &createdThread);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  std::thread([] {}).join();  // never used the kernel: no notification
  FreeLibrary(module);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self), Call(DLL_THREAD_DETACH, plainThread),
                                      Call(DLL_THREAD_ATTACH, createdThread), Call(DLL_THREAD_DETACH, createdThread),
                                      Call(DLL_PROCESS_DETACH, self)}));
}

TEST_F(ModuleLoaderTest, FailedAttachUnloads) {
  setenv("OCEL_TEST_MODULE_FAIL_ATTACH", "1", 1);
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"kerneltestmodule.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  DWORD self = GetCurrentThreadId();
  EXPECT_EQ(Calls(), (std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self), Call(DLL_PROCESS_DETACH, self)}));
  EXPECT_EQ(GetModuleHandleW(u"kerneltestmodule.dll"), nullptr);
}

// A module still loaded when its file is replaced (a driver installed over itself) runs on the image
// it was loaded from: written over in place, its pages would take the other file's bytes under it.
TEST_F(ModuleLoaderTest, AModuleLoadedWhenItsFileIsReplacedKeepsItsImage) {
  const std::u16string source = standin::WindowsPath(std::string(KERNEL_TEST_MODULE_DIR) + "/kerneltestmodule.dll");
  const std::u16string driver = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\replaced.dll";
  const std::u16string other = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\other.dll";
  std::filesystem::create_directories(standin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3"));
  std::ofstream(standin::HostPath(other), std::ios::binary) << "no module";
  ASSERT_TRUE(CopyFileW(source.c_str(), driver.c_str(), FALSE));
  std::ofstream(log_, std::ios::trunc).close();
  HMODULE module = LoadLibraryW(driver.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(CopyFileW(other.c_str(), driver.c_str(), FALSE));
  EXPECT_TRUE(FreeLibrary(module));
  standin::ReleaseIdleModules();
  const DWORD self = GetCurrentThreadId();
  EXPECT_EQ(Calls(), (std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self), Call(DLL_PROCESS_DETACH, self)}));
}

// A module of a printer driver's files stays loaded after its last FreeLibrary, as the spooler keeps
// a driver loaded between calls: loaded again, it is not attached anew. It is detached and
// unloaded when asked, before its file is written over or deleted, and when the system root changes.
TEST_F(ModuleLoaderTest, ADriverModuleStaysLoadedUntilReleased) {
  const std::u16string source = standin::WindowsPath(std::string(KERNEL_TEST_MODULE_DIR) + "/kerneltestmodule.dll");
  const std::u16string driver = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\kept.dll";
  const struct {
    const char* name;
    std::function<void()> release;
  } releases[] = {
      {"asked", [] { standin::ReleaseIdleModules(); }},
      {"file written over", [&] { EXPECT_TRUE(CopyFileW(source.c_str(), driver.c_str(), FALSE)); }},
      {"file deleted", [&] { EXPECT_TRUE(DeleteFileW(driver.c_str())); }},
      {"other system root",
       [&] {
         standin::SetSystemRoot(Root());
         EXPECT_EQ(LoadLibraryW(u"nosuchmodule.dll"), nullptr);
       }},
  };
  std::filesystem::create_directories(standin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3"));
  const DWORD self = GetCurrentThreadId();
  for (const auto& release : releases) {
    SCOPED_TRACE(release.name);
    ASSERT_TRUE(CopyFileW(source.c_str(), driver.c_str(), FALSE));
    std::ofstream(log_, std::ios::trunc).close();
    HMODULE module = LoadLibraryW(driver.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(driver.c_str()), module);
    EXPECT_EQ(LoadLibraryW(driver.c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(Calls(), std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self)});
    release.release();
    EXPECT_EQ(Calls(), (std::vector<std::string>{Call(DLL_PROCESS_ATTACH, self), Call(DLL_PROCESS_DETACH, self)}));
    EXPECT_EQ(GetModuleHandleW(driver.c_str()), nullptr);
  }
}

// A failed allocation cannot leave a module's static initialiser on this host but by ending the
// process; the loader's own work is not the caller's to fail.
TEST_F(ModuleLoaderTest, AllocationFaultsWaitUntilTheModuleIsMapped) {
  standin::ArmFault(standin::FaultKind::kAllocation, 1);
  HMODULE module = LoadLibraryW(u"kerneltestmodule.dll");
  const bool fired = standin::FaultFired();
  standin::DisarmFault();
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(fired);
  auto gotBlock = reinterpret_cast<int (*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "KernelTestModuleInitialiserGotBlock")));
  ASSERT_NE(gotBlock, nullptr);
  EXPECT_EQ(gotBlock(), 1);
  FreeLibrary(module);
}

TEST_F(ModuleLoaderTest, MissingModulesAndFullPaths) {
  EXPECT_EQ(LoadLibraryW(u"nosuchmodule.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"C:\\Windows\\System32\\nosuchmodule.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // A module copied into the system folder loads by its Windows path, or by bare name from there.
  unsetenv("OCEL_MODULE_PATH");
  ASSERT_TRUE(CopyFileW(standin::WindowsPath(std::string(KERNEL_TEST_MODULE_DIR) + "/kerneltestmodule.dll").c_str(),
                        u"C:\\Windows\\System32\\copied.dll", FALSE));
  HMODULE module = LoadLibraryW(u"C:\\WINDOWS\\system32\\Copied.dll");
  ASSERT_NE(module, nullptr);
  WCHAR name[MAX_PATH];
  GetModuleFileNameW(module, name, MAX_PATH);
  EXPECT_EQ(std::u16string(name), u"C:\\Windows\\System32\\copied.dll");
  WCHAR small[4];
  EXPECT_EQ(GetModuleFileNameW(module, small, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(small), u"C:\\");
  HMODULE again = LoadLibraryW(u"copied");
  EXPECT_EQ(again, module);
  FreeLibrary(again);
  FreeLibrary(module);
}

// In a fresh system root the platform's system modules are the stand-in's kernel, process-status
// and spooler libraries, named bare or by their system path, with their own exports.
TEST_F(ModuleLoaderTest, SystemModulesAreTheStandInLibraries) {
  unsetenv("OCEL_MODULE_PATH");  // the other libraries are found beside the kernel library
  const std::u16string kernel = u"C:\\Windows\\System32\\kernel32.dll";
  const std::u16string psapi = u"C:\\Windows\\System32\\psapi.dll";
  const std::u16string spooler = u"C:\\Windows\\System32\\winspool.drv";
  const std::u16string router = u"C:\\Windows\\System32\\spoolss.dll";
  struct Case {
    const char16_t* requested;
    const char* exported;
    std::u16string fileName;
  } cases[] = {
      {u"kernel32", "GetModuleFileNameW", kernel},
      {u"C:\\WINDOWS\\system32\\KERNEL32.DLL", "LoadLibraryW", kernel},
      {u"psapi.dll", "GetModuleFileNameExA", psapi},
      {u"c:/windows/system32/psapi.dll", "GetProcessMemoryInfo", psapi},
      {u"Winspool.drv", "GetPrintExecutionData", spooler},
      {u"C:\\Windows\\System32\\winspool.drv", "OpenPrinter2W", spooler},
      {u"spoolss.dll", "RouterCreatePrintAsyncNotificationChannel", router},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(standin::HostPath(c.requested));
    HMODULE module = LoadLibraryW(c.requested);
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_NE(GetProcAddress(module, c.exported), nullptr);
    EXPECT_EQ(GetModuleHandleW(c.requested), module);
    WCHAR name[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(module, name, MAX_PATH), c.fileName.size());
    EXPECT_EQ(std::u16string(name), c.fileName);
    EXPECT_TRUE(FreeLibrary(module));
  }
  // Elsewhere, or with another extension, the names are no system modules.
  for (const char16_t* other : {u"C:\\Windows\\psapi.dll", u"winspool", u"C:\\Windows\\System32\\sub\\kernel32.dll"}) {
    EXPECT_EQ(LoadLibraryW(other), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
}

// A file of the system module's name in the system folder is loaded instead, by either name.
TEST_F(ModuleLoaderTest, AFileInTheSystemFolderWins) {
  setenv("OCEL_MODULE_PATH", "/nonexistent", 1);
  const std::u16string module = standin::WindowsPath(std::string(KERNEL_TEST_MODULE_DIR) + "/kerneltestmodule.dll");
  for (std::u16string path : {u"C:\\Windows\\System32\\psapi.dll", u"C:\\Windows\\System32\\winspool.drv"}) {
    ASSERT_TRUE(CopyFileW(module.c_str(), path.c_str(), FALSE));
    const std::u16string bare = path.substr(path.rfind(u'\\') + 1);
    for (const std::u16string& requested : {bare, path}) {
      HMODULE loaded = LoadLibraryW(requested.c_str());
      ASSERT_NE(loaded, nullptr);
      EXPECT_NE(GetProcAddress(loaded, "KernelTestModuleAnswer"), nullptr);
      EXPECT_EQ(GetProcAddress(loaded, "GetModuleFileNameExA"), nullptr);
      WCHAR name[MAX_PATH];
      GetModuleFileNameW(loaded, name, MAX_PATH);
      EXPECT_EQ(std::u16string(name), path);
      FreeLibrary(loaded);
    }
  }
}

TEST_F(ModuleLoaderTest, TheProcessImageNameIsSettable) {
  WCHAR name[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(nullptr, name, MAX_PATH), 32u);
  EXPECT_EQ(std::u16string(name), u"C:\\Windows\\System32\\ocelhost.exe");
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\spoolsv.exe");
  char narrow[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, MAX_PATH), 31u);
  EXPECT_STREQ(narrow, "C:\\Windows\\System32\\spoolsv.exe");
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\ocelhost.exe");

  // Code linked into the program belongs to the process image.
  HMODULE image = GetModuleHandleW(nullptr);
  ASSERT_NE(image, nullptr);
  HMODULE fromAddress = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&ImageMarker), &fromAddress));
  EXPECT_EQ(fromAddress, image);
  standin::kernel::ModuleInfo info;
  ASSERT_TRUE(standin::kernel::LookupModule(nullptr, &info));
  EXPECT_EQ(info.hostPath, std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
