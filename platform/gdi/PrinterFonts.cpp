/*
 * A process-wide table, guarded by one mutex, maps printer names to the face names set for them.
 * Setting, clearing and looking up all take the lock, and names are folded on the way in and on
 * lookup, so case does not matter.
 */
#include "standin/PrinterFonts.h"

#include <map>
#include <mutex>

namespace standin {
namespace {

// Only a to z are folded; any other letter, accented ones included, must match exactly.
std::u16string FoldedName(const std::u16string& name) {
  std::u16string folded = name;
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

struct DeviceFontTable {
  std::mutex lock;
  std::map<std::u16string, std::vector<std::u16string>> byPrinter;
};

DeviceFontTable& Table() {
  static DeviceFontTable table;
  return table;
}

}  // namespace

void SetPrinterDeviceFonts(const std::u16string& printerName, const std::vector<std::u16string>& faceNames) {
  DeviceFontTable& table = Table();
  std::lock_guard<std::mutex> held(table.lock);
  if (faceNames.empty()) {
    table.byPrinter.erase(FoldedName(printerName));
  } else {
    table.byPrinter[FoldedName(printerName)] = faceNames;
  }
}

void ClearPrinterDeviceFonts() {
  DeviceFontTable& table = Table();
  std::lock_guard<std::mutex> held(table.lock);
  table.byPrinter.clear();
}

// The list is copied while the lock is held, so a later change cannot disturb the caller's result.
std::vector<std::u16string> PrinterDeviceFonts(const std::u16string& printerName) {
  DeviceFontTable& table = Table();
  std::lock_guard<std::mutex> held(table.lock);
  const auto found = table.byPrinter.find(FoldedName(printerName));
  return found != table.byPrinter.end() ? found->second : std::vector<std::u16string>();
}

}  // namespace standin
