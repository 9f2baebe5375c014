// The control classes a resource script names, with the window class each stands for and the
// style a control of it gets when the script gives none (visible child plus the class's usual
// look). Predefined classes go into a template by atom, the common controls by class name.
#pragma once

#include <cstdint>
#include <string>

namespace rescomp {

struct ControlClass {
  const char* keyword;
  uint16_t atom;              // 0 for a class named by text
  const char16_t* className;  // nullptr for a class given by atom
  uint32_t defaultStyle;
};

// The class of a script keyword (Button, CheckBox, RadioButton, Edit, Static, ListBox, ScrollBar, ComboBox, TrackBar,
// UpDown, TreeView); nullptr for any other word.
const ControlClass* FindControlClass(const std::string& keyword);

}  // namespace rescomp
