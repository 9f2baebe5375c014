// A dialog template as a resource script describes it, and its bytes in the platform's extended
// layout (DLGTEMPLATEEX header, then one DLGITEMTEMPLATEEX per control, each 32-bit aligned).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct DialogControl {
  uint32_t id = 0;
  // The window class: a predefined class by its atom (0x80 button ... 0x85 combo box), or a name.
  uint16_t classAtom = 0;
  std::u16string className;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;
  std::u16string text;
  // Position and size in dialog units; a control without them is laid out by LayOutGrid.
  bool placed = false;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string title;
  bool hasFont = false;
  uint16_t pointSize = 8;
  uint16_t weight = 400;  // FW_NORMAL
  uint8_t italic = 0;
  uint8_t charset = 1;  // DEFAULT_CHARSET
  std::u16string typeface;
  std::vector<DialogControl> controls;
};

// The style bit that makes the template carry its font.
inline constexpr uint32_t kDialogStyleSetFont = 0x40;

class DialogTemplateBuilder {
 public:
  // Places every control without a position in a grid of equal cells inside the dialog's margins,
  // in template order, row by row; cells keep a gap between them, so no two controls overlap.
  static void LayOutGrid(DialogTemplate& dialog);
  static std::vector<uint8_t> Build(const DialogTemplate& dialog);
};

}  // namespace rescomp
