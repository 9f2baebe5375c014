// The interface of every control of a page or dialog: one dialog control (and its companion label
// or group box) bound to one feature of the snapshot. The slot order is fixed.
#pragma once

#include <windows.h>

#include "uiplugin/model/ZoruModelIds.h"

class CZoruWidgetGroup;

// Flags of the setters (ORed).
namespace WidgetChange {
constexpr DWORD Notify = 1;        // a change by the user: the owner hears of it
constexpr DWORD Push = 2;          // written into the control when the widget has a dialog
constexpr DWORD Force = 4;         // acts even when the value is the one held
constexpr DWORD FocusLost = 0x10;  // (texts) the control lost the focus: acts and notifies
}  // namespace WidgetChange

class IZoruWidget {
 public:
  virtual ~IZoruWidget() = default;                                        // 0
  virtual int GetFeatureID() = 0;                                          // 1
  virtual int GetControlID() = 0;                                          // 2
  virtual int GetCtrlType() = 0;                                           // 3
  virtual int GetValue() = 0;                                              // 4
  virtual int GetDynamicMax() = 0;                                         // 5
  virtual int GetUpperLimit() = 0;                                         // 6
  virtual int GetLowerLimit() = 0;                                         // 7
  virtual void SetText(LPCWSTR text, DWORD flags) = 0;                     // 8
  virtual void SetValue(int value, DWORD flags, LONG_PTR extra) = 0;       // 9
  virtual void SetDynamicMax(int value, DWORD flags, LONG_PTR extra) = 0;  // 10
  virtual void SetLowerLimit(int value, DWORD flags, LONG_PTR extra) = 0;  // 11
  virtual void SetUpperLimit(int value, DWORD flags, LONG_PTR extra) = 0;  // 12
  virtual void SetState(int state) = 0;                                    // 13
  virtual int QueryIndex() = 0;                                            // 14
  virtual int GetStringID() = 0;                                           // 15
  virtual void SetStringID(int id) = 0;                                    // 16
  virtual CZoruWidgetGroup* GetPageInfo() = 0;                             // 17
  virtual void SetLabelText(HWND dialog, LPCWSTR text) = 0;                // 18
  virtual void SetRange(int count, float low, float high) = 0;             // 19
  virtual LONG_PTR GetCustomData() = 0;                                    // 20
  virtual int GetEndControl() = 0;                                         // 21
  virtual int SetFocusToControl() = 0;                                     // 22
};
