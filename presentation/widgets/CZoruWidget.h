// The base of every widget: the value, limits, texts and display state of one dialog control and
// its companion, the default of every slot, and the change reports to the owner.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <string>

#include "presentation/widgets/IZoruWidget.h"

class CZoruWidgetInfo;
class IZoruConfigUICallbacksIntf;
struct _OPTITEM;
struct _CPSUICBPARAM;
class IZoruWidgetOwner;

class CZoruWidget : public IZoruWidget {
 public:
  explicit CZoruWidget(CZoruWidgetInfo& info);
  ~CZoruWidget() override = default;
  CZoruWidget(const CZoruWidget&) = delete;
  CZoruWidget& operator=(const CZoruWidget&) = delete;

  // ApplyValue's answer for a typed text that cannot be taken.
  static constexpr int ValueRefused = 2;

  int GetFeatureID() override { return m_featureId; }
  int GetControlID() override { return m_controlId; }
  int GetCtrlType() override { return m_type; }
  int GetValue() override { return m_value; }
  int GetDynamicMax() override { return m_dynamicMax; }
  int GetUpperLimit() override { return m_upperLimit; }
  int GetLowerLimit() override { return m_lowerLimit; }
  void SetText(LPCWSTR text, DWORD flags) override;
  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  void SetDynamicMax(int value, DWORD flags, LONG_PTR extra) override;
  void SetLowerLimit(int value, DWORD flags, LONG_PTR extra) override;
  void SetUpperLimit(int value, DWORD flags, LONG_PTR extra) override;
  void SetState(int state) override;
  int QueryIndex() override { return -1; }
  int GetStringID() override { return m_stringId; }
  void SetStringID(int id) override;
  CZoruWidgetGroup* GetPageInfo() override { return m_page; }
  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void SetRange(int count, float low, float high) override;
  LONG_PTR GetCustomData() override { return 0; }
  int GetEndControl() override { return 0; }
  int SetFocusToControl() override;

  virtual void UpdateValue() = 0;                                                          // 23
  virtual void UpdateState();                                                              // 24
  virtual void RestoreValue(DWORD flags, LONG_PTR extra);                                  // 25
  virtual int SaveValue();                                                                 // 26
  virtual int GetHelpID(int controlId);                                                    // 27
  virtual void AttachWindow(HWND dialog);                                                  // 28
  virtual void DrawItem(const DRAWITEMSTRUCT* item) {}                                     // 29
  virtual void SetBitmapID(int id) {}                                                      // 30
  virtual void OnControlDoubleClick(POINT screenPoint) {}                                  // 31
  virtual int CanNotify() { return 1; }                                                    // 32
  virtual int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) = 0;  // 33
  virtual int GetInitialValue() { return m_initialValue; }                                 // 34
  virtual int GetSavedValue() { return m_savedValue; }                                     // 35
  virtual void SetNotifier(IZoruWidgetOwner* notifier);                                    // 36
  virtual void SetPageInfo(CZoruWidgetGroup* page);                                        // 37
  virtual void SetDisplayText(LPCWSTR text) {}                                             // 38
  // A call of the common property sheet's tree-view page for the widget's item; the action asked.
  virtual int OnCPSUICallback(_OPTITEM* item, WORD reason, _CPSUICBPARAM* parameters) { return 0; }  // 39
  virtual int CommitSelection() { return 1; }                                                        // 40
  virtual void OnContextHelp() {}                                                                    // 41
  // Takes what is typed before the settings are applied: 0, or ValueRefused when the typed text
  // cannot be taken (the person was told why), which keeps the sheet open.
  virtual int ApplyValue() { return 0; }  // 42
  // Whether the dialog control of an id is this widget's own or its companion's: the page shows
  // only the controls some widget uses.
  virtual bool UsesControl(int controlId) { return controlId == m_controlId || controlId == m_groupId; }

  // The modal dialog keeps the value it started with here.
  void SetInitialValue(int value) { m_initialValue = value; }
  HWND DialogWindow() const { return m_dialog; }
  int GetGroupID() const { return m_groupId; }
  int GetState() const { return m_state; }
  // The text a SetText gave; null before any.
  LPCWSTR Text() const { return m_hasText ? m_text.c_str() : nullptr; }
  IZoruWidgetOwner* Notifier() const { return m_notifier; }
  // The control's window (the dialog item of the control id), null without dialog or control.
  HWND ControlWindow() const;
  // The UI plug-in's callbacks through the owner, and the resource module they name; null without.
  IZoruConfigUICallbacksIntf* OwnerCallbacks() const;
  HMODULE ResourceModule() const;

 protected:
  // Tells the owner of a change when the flags ask for it.
  void ReportChange(DWORD flags);
  // Pushes (flag 2, with a dialog) and reports (flag 1) a limit or maximum just stored.
  void PushAndReport(DWORD flags);
  // Hides and disables a window (states 0 and 1), or shows and enables it and then disables it
  // for state 2.
  static void ApplyDisplayState(HWND window, int state);
  // The localized text of a string id (empty when there is none or no localizer).
  std::u16string LocalizedText(int stringId, DWORD maxChars) const;

  int m_controlId;
  int m_groupId;
  int m_stringId;
  int m_featureId;
  int m_helpId;
  int m_state;
  int m_type;
  HWND m_dialog = nullptr;
  int m_value = 0;
  int m_initialValue = 0;
  int m_savedValue = 0;
  bool m_hasText = false;
  std::u16string m_text;
  int m_rangeCount = 0;
  float m_rangeLow = 0.0F;
  float m_rangeHigh = 0.0F;
  int m_dynamicMax = 0;
  int m_upperLimit = 0;
  int m_lowerLimit = 0;
  CZoruWidgetGroup* m_page = nullptr;
  IZoruWidgetOwner* m_notifier = nullptr;
};
