// Test control of the fonts a printer has of its own (device fonts), which its device contexts
// offer beside the machine's TrueType fonts. A printer has none until a test gives it some. Not a
// platform API.
#pragma once

#include <string>
#include <vector>

namespace standin {

// The face names of the printer's device fonts (by the printer's name, case-insensitive), in place
// of those it had; an empty list takes them away.
void SetPrinterDeviceFonts(const std::u16string& printerName, const std::vector<std::u16string>& faceNames);
// Every printer's device fonts taken away.
void ClearPrinterDeviceFonts();
// The face names of a printer's device fonts.
std::vector<std::u16string> PrinterDeviceFonts(const std::u16string& printerName);

}  // namespace standin
