// A program whose first call is CreateDCW for the printer named on its command line, as an
// application's can be: it links GDI alone and has not loaded the spooler. It writes "context", or
// "none" and the last error.
#include <cstdio>
#include <string>

#include "windows.h"
#include "wingdi.h"
#include "wingdi_font.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string name = argv[1];
  const std::u16string printer(name.begin(), name.end());
  HDC context = CreateDCW(nullptr, printer.c_str(), nullptr, nullptr);
  if (context == nullptr) {
    std::printf("none %lu\n", static_cast<unsigned long>(GetLastError()));
    return 0;
  }
  std::printf("context\n");
  DeleteDC(context);
  return 0;
}
