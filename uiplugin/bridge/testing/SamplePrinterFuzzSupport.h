// Fuzzing support: the environment of the programs that feed the driver hostile values of the
// sample printer's world (its data file's rows, its registry and printer data, the answers of its
// simulated device). Made once per process: a temporary system root, the tests' driver package
// installed and the printer LX44 on "FILE:", with a handle of full access on it.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "TemporaryRoot.h"
#include "products/driver/DriverPackage.h"
#include "products/driver/PrinterSetup.h"

namespace samplefuzz {

constexpr WCHAR kPrinterName[] = u"LX44";

inline void Check(bool promise) {
  if (!promise) abort();
}

// The sample printer's handle, made on the first call; a failure to make it aborts.
inline HANDLE SamplePrinter() {
  static HANDLE printer = [] {
    Check(standin::testing::UseTemporaryRootForProcess());
    Check(DriverPackage::Install(OCEL_FUZZ_DRIVER_PACKAGE) == ERROR_SUCCESS);
    std::u16string port;
    Check(PrinterSetup::EnsurePort(u"FILE:", u"", port) == ERROR_SUCCESS);
    Check(PrinterSetup::AddPrinter(kPrinterName, port) == ERROR_SUCCESS);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE handle = nullptr;
    Check(OpenPrinterW(const_cast<LPWSTR>(kPrinterName), &handle, &defaults) && handle != nullptr);
    // The driver's libraries that the code loads and frees stay loaded for the process: libFuzzer
    // keeps the coverage counters of every instrumented module and would touch an unloaded one's.
    WCHAR directory[MAX_PATH] = {};
    DWORD needed = 0;
    Check(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory),
                                     &needed));
    for (LPCWSTR library : {u"\\3\\ocellink.dll", u"\\3\\QXSTRINGS.DLL"}) {
      Check(LoadLibraryW((std::u16string(directory) + library).c_str()) != nullptr);
    }
    return handle;
  }();
  return printer;
}

// The input read front to back; past its end every value reads as zero and every text as empty.
using InputReader = standin::testing::FuzzInput;

}  // namespace samplefuzz
