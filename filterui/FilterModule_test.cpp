// The filter as the spooler loads it: every export reaches the core driver's UI library with the
// caller's arguments, answers as the table of each export says when that library fails, and the
// filter refuses to attach without the library.
#include <gtest/gtest.h>
#include <winddiui.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <type_traits>

#include "FilterTestSupport.h"

namespace {

using filtertest::FilterModuleTest;

// Turns a number into an argument of the parameter's type. The values are no real addresses, so a
// test using them also shows that the filter passes pointers on without reading through them.
template <typename T>
T Sentinel(uintptr_t value) {
  // The branch not taken is discarded at compile time; a static_cast from an integer to a pointer
  // would not compile.
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(value);
  } else {
    return static_cast<T>(value);
  }
}

// One forwarding export: how to call it with recognisable arguments, and what it answers when the
// core library throws.
struct ForwardCase {
  const char* name;
  // Results of type DWORD, BOOL, LONG and INT are all widened to uintptr_t so that one loop can
  // compare them.
  std::function<uintptr_t(HMODULE)> call;
  std::vector<uintptr_t> arguments;
  uintptr_t afterException;
  DWORD errorAfterException;  // 0: not set
};

// GetProcAddress gives null for a name that is not exported, so a missing export shows up as a
// call through null. Function is taken from the declared export, which lets the compiler check the
// arguments.
template <typename Function>
Function* Find(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

// The high digit of each argument names the case and the low digit its position: 0x34 is the
// fourth argument of the third case. A swapped, dropped or truncated argument therefore shows in
// the recorded call. A new forwarding export needs an entry here to be covered by the two tests
// that loop over the cases.
std::vector<ForwardCase> ForwardCases() {
  return {
      {"DrvSplDeviceCaps",
       [](HMODULE m) {
         return Find<decltype(DrvSplDeviceCaps)>(m, "DrvSplDeviceCaps")(Sentinel<HANDLE>(0x11), Sentinel<PWSTR>(0x12),
                                                                        0x13, Sentinel<PVOID>(0x14), 0x15,
                                                                        Sentinel<PDEVMODEW>(0x16));
       },
       {0x11, 0x12, 0x13, 0x14, 0x15, 0x16},
       0xFFFFFFFF,
       0},
      {"DevQueryPrintEx",
       [](HMODULE m) {
         return static_cast<uintptr_t>(
             Find<decltype(DevQueryPrintEx)>(m, "DevQueryPrintEx")(Sentinel<PDEVQUERYPRINT_INFO>(0x21)));
       },
       {0x21},
       0,
       0},
      {"DrvConvertDevMode",
       [](HMODULE m) {
         return static_cast<uintptr_t>(Find<decltype(DrvConvertDevMode)>(m, "DrvConvertDevMode")(
             Sentinel<LPWSTR>(0x31), Sentinel<PDEVMODEW>(0x32), Sentinel<PDEVMODEW>(0x33), Sentinel<PLONG>(0x34),
             0x35));
       },
       {0x31, 0x32, 0x33, 0x34, 0x35},
       0,
       ERROR_UNIDENTIFIED_ERROR},
      {"DrvDeviceCapabilities",
       [](HMODULE m) {
         // The capability 0x43 must differ from 0x5851, which the filter answers without calling
         // the core library.
         return static_cast<uintptr_t>(Find<decltype(DrvDeviceCapabilities)>(m, "DrvDeviceCapabilities")(
             Sentinel<HANDLE>(0x41), Sentinel<PWSTR>(0x42), 0x43, Sentinel<PVOID>(0x44), Sentinel<PDEVMODEW>(0x45)));
       },
       {0x41, 0x42, 0x43, 0x44, 0x45},
       0xFFFFFFFF,
       0},
      {"DrvDevicePropertySheets",
       [](HMODULE m) {
         return static_cast<uintptr_t>(Find<decltype(DrvDevicePropertySheets)>(m, "DrvDevicePropertySheets")(
             Sentinel<PPROPSHEETUI_INFO>(0x51), 0x52));
       },
       {0x51, 0x52},
       0,
       0},
      {"DrvDocumentEvent",
       [](HMODULE m) {
         // The export returns a signed INT. Going through DWORD first keeps -1 at 0xFFFFFFFF; cast
         // straight to a 64-bit uintptr_t it would be sign-extended and miss the expected value.
         return static_cast<uintptr_t>(static_cast<DWORD>(Find<decltype(DrvDocumentEvent)>(m, "DrvDocumentEvent")(
             Sentinel<HANDLE>(0x61), Sentinel<HDC>(0x62), 0x63, 0x64, Sentinel<PVOID>(0x65), 0x66,
             Sentinel<PVOID>(0x67))));
       },
       {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67},
       0xFFFFFFFF,
       0},
      {"DrvDocumentPropertySheets",
       [](HMODULE m) {
         // The first argument must not be null here: a null one would make 0x72 stand for the
         // address of a DOCUMENTPROPERTYHEADER.
         return static_cast<uintptr_t>(Find<decltype(DrvDocumentPropertySheets)>(m, "DrvDocumentPropertySheets")(
             Sentinel<PPROPSHEETUI_INFO>(0x71), 0x72));
       },
       {0x71, 0x72},
       0,
       0},
      {"DrvDriverEvent",
       [](HMODULE m) {
         return static_cast<uintptr_t>(
             Find<decltype(DrvDriverEvent)>(m, "DrvDriverEvent")(0x81, 0x82, Sentinel<LPBYTE>(0x83), 0x84));
       },
       {0x81, 0x82, 0x83, 0x84},
       0,
       0},
      {"DrvPrinterEvent",
       [](HMODULE m) {
         return static_cast<uintptr_t>(
             Find<decltype(DrvPrinterEvent)>(m, "DrvPrinterEvent")(Sentinel<LPWSTR>(0x91), 0x92, 0x93, 0x94));
       },
       {0x91, 0x92, 0x93, 0x94},
       0,
       0},
      {"DrvQueryColorProfile",
       [](HMODULE m) {
         return static_cast<uintptr_t>(Find<decltype(DrvQueryColorProfile)>(m, "DrvQueryColorProfile")(
             Sentinel<HANDLE>(0xA1), Sentinel<PDEVMODEW>(0xA2), 0xA3, Sentinel<PVOID>(0xA4), Sentinel<ULONG*>(0xA5),
             Sentinel<FLONG*>(0xA6)));
       },
       {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6},
       0,
       0},
      {"DrvQueryJobAttributes",
       [](HMODULE m) {
         return static_cast<uintptr_t>(Find<decltype(DrvQueryJobAttributes)>(m, "DrvQueryJobAttributes")(
             Sentinel<HANDLE>(0xB1), Sentinel<PDEVMODEW>(0xB2), 0xB3, Sentinel<LPBYTE>(0xB4)));
       },
       {0xB1, 0xB2, 0xB3, 0xB4},
       0,
       0},
      {"DrvUpgradePrinter",
       [](HMODULE m) {
         return static_cast<uintptr_t>(
             Find<decltype(DrvUpgradePrinter)>(m, "DrvUpgradePrinter")(0xC1, Sentinel<LPBYTE>(0xC2)));
       },
       {0xC1, 0xC2},
       0,
       ERROR_UNIDENTIFIED_ERROR},
  };
}

TEST_F(FilterModuleTest, EveryExportReachesTheCoreLibraryWithTheCallersArgumentsAndItsResult) {
  for (const ForwardCase& forward : ForwardCases()) {
    SCOPED_TRACE(forward.name);
    // Has to be set before the call. 7 differs from every failure value in the table, so getting
    // it back shows that the core library's own result was passed through.
    standin::AnswerNextUnidrvUICall(forward.name, 7);
    EXPECT_EQ(forward.call(filter), 7u);
    // Taking the calls also empties the record, which is why each round can expect exactly one.
    const std::vector<standin::UnidrvUICall> calls = standin::TakeUnidrvUICalls();
    // Stops the test here on a mismatch, because the next line reads the first element.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (standin::UnidrvUICall{forward.name, forward.arguments}));
    const auto log = zlogtest::TakeProcessLog();
    // The name is widened character by character, which is enough for ASCII, giving for example
    // CUnidrvUIWrapper::DrvDriverEvent.
    const std::u16string method =
        u"CUnidrvUIWrapper::" + std::u16string(forward.name, forward.name + std::strlen(forward.name));
    EXPECT_TRUE(filtertest::Logged(log, method, u"Entering"));
    EXPECT_TRUE(filtertest::Logged(log, method, u"Exiting"));
  }
}

TEST_F(FilterModuleTest, AnExceptionInTheCoreLibraryGivesEachExportsOwnAnswer) {
  for (const ForwardCase& forward : ForwardCases()) {
    SCOPED_TRACE(forward.name);
    // Cleared in every round so that an error left by the case before cannot satisfy the check
    // below.
    SetLastError(0);
    standin::ThrowInNextUnidrvUICall(forward.name);
    EXPECT_EQ(forward.call(filter), forward.afterException);
    // For a case with 0 the last error is not checked at all.
    if (forward.errorAfterException != 0) {
      EXPECT_EQ(GetLastError(), forward.errorAfterException);
    }
    const std::u16string method =
        u"CUnidrvUIWrapper::" + std::u16string(forward.name, forward.name + std::strlen(forward.name));
    EXPECT_TRUE(filtertest::Logged(zlogtest::TakeProcessLog(), method, u"General exception caught"));
    // Drops whatever the throwing call recorded, so that it is not counted in a later round or
    // test.
    standin::TakeUnidrvUICalls();
  }
}

TEST_F(FilterModuleTest, PrivateCapabilityIsAnsweredWithoutTheCoreLibrary) {
  auto* capabilities = Export<decltype(DrvDeviceCapabilities)>("DrvDeviceCapabilities");
  // A null output buffer asks only for the size of the reply.
  EXPECT_EQ(capabilities(nullptr, nullptr, 0x5851, nullptr, nullptr), 34u);
  BYTE reply[34];
  // The fill pattern shows afterwards which bytes the filter wrote.
  std::memset(reply, 0xEE, sizeof(reply));
  EXPECT_EQ(capabilities(nullptr, nullptr, 0x5851, reply, nullptr), 34u);
  const BYTE expected[] = {0x52, 0x58, 'V', 'E', 'D', 'A', 'Z', '6', 0x00};
  // Only the first 9 of the 34 bytes are written, the last of them the terminating zero. The
  // checks after this look at both ends of the 25 bytes left over, indexes 9 and 33.
  EXPECT_EQ(std::vector<BYTE>(reply, reply + sizeof(expected)),
            std::vector<BYTE>(expected, expected + sizeof(expected)));
  // The rest of the text field is left as the caller gave it.
  EXPECT_EQ(reply[9], 0xEE);
  EXPECT_EQ(reply[33], 0xEE);
  // The fake core library saw neither of the two calls.
  EXPECT_TRUE(standin::TakeUnidrvUICalls().empty());
}

// A folder of the system root holding a copy of the filter and, when given, a core library.
std::u16string FolderWithFilter(const std::u16string& folder, const std::string& coreLibrary) {
  // The files are copied through the host's path, while the value returned is the Windows path
  // that LoadLibraryW takes. A copy at its own path is a module of its own, so loading it runs a
  // fresh attach instead of finding the filter the fixture already holds.
  const std::filesystem::path host = standin::HostPath(folder);
  std::filesystem::create_directories(host);
  std::filesystem::copy_file(std::string(OCEL_BIN_DIR) + "/ocelfilter.dll", host / "ocelfilter.dll",
                             std::filesystem::copy_options::overwrite_existing);
  // The core library is always stored as unidrvui.dll next to the filter, whatever its source; an
  // empty argument leaves the filter alone in its folder.
  if (!coreLibrary.empty()) {
    std::filesystem::copy_file(coreLibrary, host / "unidrvui.dll", std::filesystem::copy_options::overwrite_existing);
  }
  return folder + u"\\ocelfilter.dll";
}

TEST_F(FilterModuleTest, AttachIsRefusedWithoutTheCoreLibrary) {
  const std::u16string alone = FolderWithFilter(u"C:\\FilterAlone", "");
  // LoadLibraryW gives null because DllMain answered FALSE to the attach.
  EXPECT_EQ(LoadLibraryW(alone.c_str()), nullptr);
  const auto log = zlogtest::TakeProcessLog();
  // Only the start of the message is compared, since the error number follows it.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const zlogtest::LogRecordText& record) {
    return record.classAndMethod == u"CUnidrvUIWrapper::Load" &&
           record.message.rfind(u"Failed to load unidrvui.dll ;error=", 0) == 0;
  }));
  EXPECT_TRUE(filtertest::Logged(log, u"DllMain", u"DLL_PROCESS_ATTACH  Loading unidrvui.dll Failed"));
}

TEST_F(FilterModuleTest, AttachIsRefusedWhenTheCoreLibraryLacksAnExport) {
  const std::u16string partial =
      FolderWithFilter(u"C:\\FilterPartial", std::string(OCEL_PARTIAL_UNIDRVUI_DIR) + "/unidrvui.dll");
  // Here the core library is present but incomplete, and the attach must fail just as it does
  // without one. Only DllMain's line is checked, as it is the same for both causes.
  EXPECT_EQ(LoadLibraryW(partial.c_str()), nullptr);
  EXPECT_TRUE(
      filtertest::Logged(zlogtest::TakeProcessLog(), u"DllMain", u"DLL_PROCESS_ATTACH  Loading unidrvui.dll Failed"));
}

}  // namespace
