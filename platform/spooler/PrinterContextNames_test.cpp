// A printer's device context as an application makes one: only for a printer the spooler has, and
// one that draws nothing says so in the last error.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "SpoolerTestSupport.h"
#include "wingdi.h"
#include "wingdi_dc.h"

using namespace spooler_test;

namespace {

class PrinterContextTest : public InstalledPrinterTest {};

TEST_F(PrinterContextTest, IsMadeOnlyForAPrinterThereIs) {
  for (const char16_t* name : {u"No such printer", u"\\\\unknown-server\\P1"}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateDCW(nullptr, name, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(CreateDCW(u"WINSPOOL", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  HDC context = CreateDCW(u"WINSPOOL", printer.c_str(), nullptr, nullptr);
  ASSERT_NE(context, nullptr) << GetLastError();
  EXPECT_TRUE(DeleteDC(context));
}

// What the program whose first call is CreateDCW for the name tells: "context", or "none" and the
// last error.
std::string FirstCallOf(const std::u16string& printerName) {
  const std::string command =
      std::string(SPOOLER_TEST_FIRST_CALL) + " '" + std::string(printerName.begin(), printerName.end()) + "'";
  const std::unique_ptr<FILE, int (*)(FILE*)> program(popen(command.c_str(), "r"), pclose);
  if (program == nullptr) return {};
  std::string told;
  char line[128];
  while (std::fgets(line, sizeof(line), program.get()) != nullptr) told += line;
  return told;
}

// A program that has called nothing before gets the same answers: its first call loads no less.
TEST_F(PrinterContextTest, IsMadeOnlyForAPrinterThereIsWhateverWasCalledBefore) {
  EXPECT_EQ(FirstCallOf(u"NoSuchPrinter"), "none 1801\n");
  EXPECT_EQ(FirstCallOf(printer), "context\n");
}

TEST_F(PrinterContextTest, DrawingFailsWithTheReason) {
  HDC context = CreateDCW(nullptr, printer.c_str(), nullptr, nullptr);
  ASSERT_NE(context, nullptr) << GetLastError();
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  const BYTE pixels[16] = {};
  BITMAPINFO dib{};
  dib.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  dib.bmiHeader.biWidth = 2;
  dib.bmiHeader.biHeight = 2;
  dib.bmiHeader.biPlanes = 1;
  dib.bmiHeader.biBitCount = 24;
  const std::u16string text = u"Hello";
  EXPECT_TRUE(MoveToEx(context, 10, 10, nullptr));
  const struct {
    const char* name;
    std::function<BOOL()> call;
  } drawings[] = {
      {"LineTo", [&] { return LineTo(context, 100, 100); }},
      {"Rectangle", [&] { return Rectangle(context, 0, 0, 50, 50); }},
      {"TextOutW", [&] { return TextOutW(context, 0, 0, text.c_str(), static_cast<int>(text.size())); }},
      {"StretchDIBits",
       [&] {
         return static_cast<BOOL>(
             StretchDIBits(context, 0, 0, 200, 200, 0, 0, 2, 2, pixels, &dib, DIB_RGB_COLORS, SRCCOPY));
       }},
      {"BitBlt", [&] { return BitBlt(context, 0, 0, 1, 1, memory, 0, 0, SRCCOPY); }},
  };
  for (const auto& drawing : drawings) {
    SCOPED_TRACE(drawing.name);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(drawing.call(), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  }
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(context));
}

}  // namespace
