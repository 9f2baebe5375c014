// The window procedures of the system classes, and the table that registers them. A new control
// class (combo box, list box, track bar...) is one procedure and one row of SystemClassTable.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <vector>

namespace user {

LRESULT WINAPI ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct SystemClass {
  const char16_t* name;
  WNDPROC procedure;
  UINT style;
  int windowExtra;
  // Fixed atom (the dialog class is known by its atom), or 0 for one given at registration.
  ATOM atom;
  // The class ordinal a dialog template may name it by (0x80 Button ...), or 0.
  WORD templateOrdinal;
};
const std::vector<SystemClass>& SystemClassTable();

// The dialog class and a plain class whose windows are only their procedure.
constexpr ATOM kDialogClassAtom = 0x8002;
constexpr const char16_t* kPlainClassName = u"StandInWindow";

}  // namespace user
