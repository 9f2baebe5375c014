/*
 * Lists the built-in control classes, the dialog class and a plain class, each with its window
 * procedure and class style. The table is built on the first call, and later calls return a
 * reference to that same vector.
 */
#include "StandardControls.h"

namespace user {

const std::vector<SystemClass>& SystemClassTable() {
  static const std::vector<SystemClass> table = {
      {u"Button", &ButtonProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, 0, 0x80},
      {u"Edit", &EditProcedure, CS_DBLCLKS, 0, 0, 0x81},
      {u"Static", &StaticProcedure, CS_DBLCLKS, 0, 0, 0x82},
      {u"ListBox", &ListBoxProcedure, CS_DBLCLKS, 0, 0, 0x83},
      {u"ScrollBar", &ScrollBarProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, 0, 0x84},
      {u"ComboBox", &ComboBoxProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, 0, 0x85},
      {u"#32770", &DefDlgProcW, CS_DBLCLKS, 48, kDialogClassAtom, 0},
      {kPlainClassName, &DefWindowProcW, 0, 0, 0, 0},
  };
  return table;
}

}  // namespace user
