// What the grey-balance painting reads from, and asks of, the greyscale feature that owns the
// dialog: the engine of the after picture, the zone levels, the balance mode, and the two steps
// the feature itself runs (reloading its engine, placing a pad's knob).
#pragma once

#include <windows.h>

#include "uiplugin/colouradjust/GrayBalanceTransform.h"

class IGrayBalanceDialogState {
 public:
  virtual ~IGrayBalanceDialogState() = default;

  virtual const GrayBalanceTransform& Transform() const = 0;
  // The zone level of pad 0 (highlight), 1 (midtone) or 2 (shadow).
  virtual int ZoneLevel(int pad) const = 0;
  // Single balance: the highlight and shadow pads follow the midtone pad and hide their knobs.
  virtual bool SingleBalance() const = 0;
  // Reloads the engine from the current values and asks the window (when given) to repaint.
  virtual void UpdateTransform(HWND window) = 0;
  virtual void PlaceKnob(int pad, bool hidden) = 0;
};
