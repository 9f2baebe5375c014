/*
 * Turns a dialog description into template bytes in two independent steps. LayOutGrid fills in
 * missing control positions in place, and Build then serialises whatever positions it finds. Build
 * never calls LayOutGrid, so a caller with unplaced controls must run the layout first or they go
 * out with the coordinates they hold, zero by default.
 */
#include "tools/rescomp/DialogTemplate.h"

#include <algorithm>
#include <cmath>

#include "tools/rescomp/ByteWriter.h"

namespace rescomp {

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 2;
constexpr uint16_t kOrdinalMarker = 0xFFFF;

}  // namespace

void DialogTemplateBuilder::LayOutGrid(DialogTemplate& dialog) {
  const int count = static_cast<int>(
      std::count_if(dialog.controls.begin(), dialog.controls.end(), [](const DialogControl& c) { return !c.placed; }));
  // Past this point count is at least 1, which the clamp and the divisions below rely on.
  if (count == 0) return;
  // The grid takes the band below the controls placed by hand, when there is room for one.
  int top = kMargin;
  for (const DialogControl& control : dialog.controls) {
    if (control.placed) top = std::max(top, control.y + control.cy + kGap);
  }
  if (top >= dialog.cy - kMargin) top = kMargin;
  const int width = std::max(dialog.cx - 2 * kMargin, 1);
  const int height = std::max(dialog.cy - kMargin - top, 1);
  // Columns in proportion to the dialog's shape, so cells come out about as wide as tall.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count) * width / height)));
  columns = std::clamp(columns, 1, count);
  const int rows = (count + columns - 1) / columns;
  const int cellWidth = width / columns;
  const int cellHeight = height / rows;
  int index = 0;
  for (DialogControl& control : dialog.controls) {
    if (control.placed) continue;
    control.x = static_cast<int16_t>(kMargin + (index % columns) * cellWidth);
    control.y = static_cast<int16_t>(top + (index / columns) * cellHeight);
    control.cx = static_cast<int16_t>(std::max(cellWidth - kGap, 1));
    control.cy = static_cast<int16_t>(std::max(cellHeight - kGap, 1));
    // Marks the position as final, so a second call leaves it alone.
    control.placed = true;
    ++index;
  }
}

std::vector<uint8_t> DialogTemplateBuilder::Build(const DialogTemplate& dialog) {
  std::vector<uint8_t> bytes;
  ByteWriter out(bytes);
  out.Word(1);               // dlgVer
  out.Word(kOrdinalMarker);  // signature of the extended layout
  out.Dword(dialog.helpId);
  out.Dword(dialog.exStyle);
  out.Dword(dialog.style);
  out.Word(static_cast<uint16_t>(dialog.controls.size()));
  for (int16_t value : {dialog.x, dialog.y, dialog.cx, dialog.cy}) out.Word(static_cast<uint16_t>(value));
  out.Word(0);  // no menu
  out.Word(0);  // the predefined dialog class
  out.Text(dialog.title);
  // Readers expect the font fields exactly when this bit is set, so the bit decides here, not
  // hasFont.
  if ((dialog.style & kDialogStyleSetFont) != 0) {
    out.Word(dialog.pointSize);
    out.Word(dialog.weight);
    out.Byte(dialog.italic);
    out.Byte(dialog.charset);
    out.Text(dialog.typeface);
  }
  for (const DialogControl& control : dialog.controls) {
    // Padding goes before each control, counted from the template's start, so none follows the
    // last one.
    out.Align(4);
    out.Dword(control.helpId);
    out.Dword(control.exStyle);
    out.Dword(control.style);
    for (int16_t value : {control.x, control.y, control.cx, control.cy}) out.Word(static_cast<uint16_t>(value));
    out.Dword(control.id);
    // A class name takes precedence; the atom counts only when the name is empty.
    if (control.className.empty()) {
      out.Word(kOrdinalMarker);
      out.Word(control.classAtom);
    } else {
      out.Text(control.className);
    }
    out.Text(control.text);
    out.Word(0);  // no creation data
  }
  return bytes;
}

}  // namespace rescomp
