// Hold for attended printing (class 4278, feature 4278): forced on and greyed out while delivery
// option 1 is chosen, with an information control (6395) and a warning control (6396) whose text
// the constraints give.
#pragma once

#include <windows.h>

#include <string>

#include "uiplugin/features/CZoruFeature.h"

class CHoldForAttendedMode : public CZoruFeature {
 public:
  static constexpr DWORD InformationControl = 6395;
  static constexpr DWORD HoldWarningControl = 6396;

  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;
  [[nodiscard]] DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) override;

  void executeConstraints();
  const std::u16string& HoldMessage() const { return m_wsHoldMessage; }

 private:
  std::u16string m_wsHoldMessage;
};
