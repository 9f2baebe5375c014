// A dialog template as any bytes: reading it stays inside the bytes; a template that reads whole
// is made into a dialog (from a copy of exactly its bytes) and destroyed, and no window is left.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DialogTemplate.h"
#include "standin/Windows.h"
#include "windows.h"
#include "winuser.h"

namespace {

INT_PTR WINAPI Accepting(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Aligned as a template in a resource is.
  std::vector<uint32_t> copy((size + 3) / 4 + 1, 0);
  std::memcpy(copy.data(), data, size);
  auto parsed = user::DialogTemplate::Parse(reinterpret_cast<const BYTE*>(copy.data()), size);
  if (!parsed) return 0;
  // A child dialog needs a parent: a plain one stands in.
  HWND parent = CreateWindowExW(0, u"StandInWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND dialog =
      CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), parent, &Accepting, 0);
  if (dialog != nullptr && GetWindow(dialog, GW_CHILD) == nullptr && !parsed->items.empty() &&
      (parsed->style & DS_NOFAILCREATE) == 0) {
    std::abort();  // a whole template made a dialog without its controls
  }
  DestroyWindow(dialog);
  DestroyWindow(parent);
  standin::ResetWindows();
  return 0;
}
