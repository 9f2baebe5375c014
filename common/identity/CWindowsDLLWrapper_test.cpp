/*
 * Tests the run-time binding of system functions and, on top of it, the naming of the application
 * behind the 32-bit print host. The fixture can install a stub module under the names of the
 * process-status and spooler libraries, and environment variables set the client that the tests
 * expect to be reported. A test installs the stub before it creates a wrapper or calls the naming
 * code, and TearDown undoes the files, the variables and the image path.
 */
#include "common/identity/CWindowsDLLWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ZLogTestSupport.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "standin/Paths.h"
#include "standin/Process.h"
#include "standin/Resources.h"

namespace {

// The system directory with the platform's own process-status and spooler modules, or with test
// modules of their names installed over them.
class PrintHostTest : public ::testing::Test {
 protected:
  void SetUp() override { m_originalImage = standin::ProcessImagePath(); }
  void TearDown() override {
    // Removed after each test, whether or not it installed them, so that the next one starts with
    // the platform's own modules.
    RemoveSystemLibraries();
    unsetenv("OCEL_TEST_CLIENT_PID");
    unsetenv("OCEL_TEST_CLIENT_PATH");
    standin::SetProcessImagePath(m_originalImage);
  }

  static void InstallSystemLibraries() {
    // One stub is copied under both names, so it has to export the functions of both libraries.
    const std::string stub = standin::HostPath(standin::ModuleBesideProgram("identity_system_stub.dll"));
    for (const char16_t* name : kLibraries) {
      const std::string target = standin::HostPath(name);
      std::filesystem::create_directories(std::filesystem::path(target).parent_path());
      std::filesystem::copy_file(stub, target, std::filesystem::copy_options::overwrite_existing);
    }
  }
  static void RemoveSystemLibraries() {
    for (const char16_t* name : kLibraries) std::filesystem::remove(standin::HostPath(name));
  }
  // The file of the module a bound function lives in.
  static std::u16string ModuleOf(void* function) {
    HMODULE module = nullptr;
    // With the from-address flag the second argument is an address inside the module, not a name.
    // The reference count is left unchanged, so there is no handle to free.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(function), &module)) {
      return {};
    }
    WCHAR name[MAX_PATH] = {};
    GetModuleFileNameW(module, name, MAX_PATH);
    return name;
  }
  static void SetClient(const char* pid, const char* path) {
    setenv("OCEL_TEST_CLIENT_PID", pid, 1);
    setenv("OCEL_TEST_CLIENT_PATH", path, 1);
  }

  static constexpr const char16_t* kLibraries[] = {u"C:\\Windows\\System32\\psapi.dll",
                                                   u"C:\\Windows\\System32\\winspool.drv"};
  std::u16string m_originalImage;
};

TEST_F(PrintHostTest, BindsFromTheSystemDirectory) {
  {
    // The inner scope destroys this wrapper, and with it the module handles, before the stub is
    // installed under the same names.
    CWindowsDLLWrapper wrapper;
    // 7 stands for a value outside both groups: Load reports success and binds nothing.
    EXPECT_TRUE(wrapper.Load(7));
    EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::PrintExecutionData));
    EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::PrintExecutionData));
    EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::ProcessStatusFunctions));
    EXPECT_EQ(ModuleOf(reinterpret_cast<void*>(wrapper.m_GetPrintExecutionData)),
              u"C:\\Windows\\System32\\winspool.drv");
    EXPECT_EQ(ModuleOf(reinterpret_cast<void*>(wrapper.m_GetModuleFileNameExA)), u"C:\\Windows\\System32\\psapi.dll");
    EXPECT_NE(wrapper.m_GetProcessMemoryInfo, nullptr);
  }

  InstallSystemLibraries();
  CWindowsDLLWrapper wrapper;
  EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::PrintExecutionData));
  EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::ProcessStatusFunctions));
  EXPECT_EQ(ModuleOf(reinterpret_cast<void*>(wrapper.m_GetPrintExecutionData)), u"C:\\Windows\\System32\\winspool.drv");
  EXPECT_EQ(ModuleOf(reinterpret_cast<void*>(wrapper.m_GetModuleFileNameExA)), u"C:\\Windows\\System32\\psapi.dll");
  EXPECT_EQ(ModuleOf(reinterpret_cast<void*>(wrapper.m_GetProcessMemoryInfo)), u"C:\\Windows\\System32\\psapi.dll");
}

// With the platform's own modules the print host's client is the process itself.
TEST_F(PrintHostTest, ThePlatformModulesNameTheProcessItself) {
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\splwow64.exe");
  // The initial text shows that the path was really written, as opposed to left alone.
  char path[CZoruCommonAPIs::AppPathBytes] = "untouched";
  CZoruCommonAPIs::Getx86AppNameInx64Machine(path);
  EXPECT_EQ(std::string(path), "C:\\Windows\\System32\\splwow64.exe");
}

TEST_F(PrintHostTest, NamesTheClientOfThePrintHost) {
  InstallSystemLibraries();
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\splwow64.exe");
  // The client is given this process's own id, so that opening the process succeeds; the path
  // comes from the second variable and differs from the image path, which tells the two sources
  // apart.
  SetClient(std::to_string(GetCurrentProcessId()).c_str(), "C:\\Program Files (x86)\\Reader\\AcroRd32.exe");
  char path[CZoruCommonAPIs::AppPathBytes] = {};
  EXPECT_EQ(CZoruCommonAPIs::GetApplicationNameWithPath(path), 0u);
  EXPECT_EQ(std::string(path), "C:\\Program Files (x86)\\Reader\\AcroRd32.exe");

  // The same route seen from above: the client's name, not SPLWOW64, selects the row with flags
  // 0x9.
  CTarnuAppFlags appFlags;
  EXPECT_TRUE(appFlags.Init());
  EXPECT_EQ(appFlags.AppName(), u"ACRORD32");
  EXPECT_EQ(appFlags.GetAppFlags(), 0x9);
}

// The two cases stop at different points: an id of -1 ends before a process is opened and logs
// nothing, while an empty path fails at the last call and logs one message.
TEST_F(PrintHostTest, WithoutClientTheOutputStays) {
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\splwow64.exe");
  const std::string self = std::to_string(GetCurrentProcessId());
  struct Case {
    std::string pid;
    const char* path;
    std::vector<std::u16string> log;
  } cases[] = {
      {"-1", "C:\\app.exe", {}},                     // no client process
      {self, "", {u"GetModuleFileNameExA failed"}},  // the client's path cannot be read
  };
  InstallSystemLibraries();
  for (const Case& c : cases) {
    SetClient(c.pid.c_str(), c.path);
    char path[CZoruCommonAPIs::AppPathBytes] = "untouched";
    zlogtest::TakeProcessLog();
    CZoruCommonAPIs::Getx86AppNameInx64Machine(path);
    EXPECT_EQ(std::string(path), "untouched") << c.pid << " " << c.path;
    std::vector<std::u16string> messages;
    for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
    EXPECT_EQ(messages, c.log);
  }
}

}  // namespace
