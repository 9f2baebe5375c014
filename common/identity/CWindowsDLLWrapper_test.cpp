#include "identity/CWindowsDLLWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/ZLogTestSupport.h"
#include "identity/CTarnuAppFlags.h"
#include "identity/CZoruCommonAPIs.h"
#include "standin/Paths.h"
#include "standin/Process.h"
#include "standin/Resources.h"

namespace {

// The system directory with or without the stand-ins of the process-status and spooler libraries.
class PrintHostTest : public ::testing::Test {
 protected:
  void SetUp() override { m_originalImage = standin::ProcessImagePath(); }
  void TearDown() override {
    RemoveSystemLibraries();
    unsetenv("OCEL_TEST_CLIENT_PID");
    unsetenv("OCEL_TEST_CLIENT_PATH");
    standin::SetProcessImagePath(m_originalImage);
  }

  static void InstallSystemLibraries() {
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
  static void SetClient(const char* pid, const char* path) {
    setenv("OCEL_TEST_CLIENT_PID", pid, 1);
    setenv("OCEL_TEST_CLIENT_PATH", path, 1);
  }

  static constexpr const char16_t* kLibraries[] = {u"C:\\Windows\\System32\\psapi.dll",
                                                   u"C:\\Windows\\System32\\winspool.drv"};
  std::u16string m_originalImage;
};

TEST_F(PrintHostTest, BindsFromTheSystemDirectory) {
  CWindowsDLLWrapper wrapper;
  EXPECT_TRUE(wrapper.Load(7));
  EXPECT_FALSE(wrapper.Load(CWindowsDLLWrapper::PrintExecutionData));
  EXPECT_FALSE(wrapper.Load(CWindowsDLLWrapper::ProcessStatusFunctions));

  InstallSystemLibraries();
  EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::PrintExecutionData));
  EXPECT_NE(wrapper.m_GetPrintExecutionData, nullptr);
  EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::PrintExecutionData));
  EXPECT_TRUE(wrapper.Load(CWindowsDLLWrapper::ProcessStatusFunctions));
  EXPECT_NE(wrapper.m_GetProcessMemoryInfo, nullptr);
  EXPECT_NE(wrapper.m_GetModuleFileNameExA, nullptr);
}

TEST_F(PrintHostTest, NamesTheClientOfThePrintHost) {
  InstallSystemLibraries();
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\splwow64.exe");
  SetClient(std::to_string(GetCurrentProcessId()).c_str(), "C:\\Program Files (x86)\\Reader\\AcroRd32.exe");
  char path[CZoruCommonAPIs::AppPathBytes] = {};
  EXPECT_EQ(CZoruCommonAPIs::GetApplicationNameWithPath(path), 0u);
  EXPECT_EQ(std::string(path), "C:\\Program Files (x86)\\Reader\\AcroRd32.exe");

  CTarnuAppFlags appFlags;
  EXPECT_TRUE(appFlags.Init());
  EXPECT_EQ(appFlags.AppName(), u"ACRORD32");
  EXPECT_EQ(appFlags.GetAppFlags(), 0x9);
}

TEST_F(PrintHostTest, WithoutClientTheOutputStays) {
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\splwow64.exe");
  const std::string self = std::to_string(GetCurrentProcessId());
  struct Case {
    bool libraries;
    std::string pid;
    const char* path;
    std::vector<std::u16string> log;
  } cases[] = {
      {false, self, "C:\\app.exe", {}},                       // no spooler library to ask
      {true, "-1", "C:\\app.exe", {}},                        // no client process
      {true, self, "", {u"GetModuleFileNameExA failed"}},     // the client's path cannot be read
  };
  for (const Case& c : cases) {
    c.libraries ? InstallSystemLibraries() : RemoveSystemLibraries();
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
