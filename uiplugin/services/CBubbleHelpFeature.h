// A help bubble: like the information bubble, but every string id of the list is a line under a
// heading, and the title is the printing preferences'.
#pragma once

#include "uiplugin/services/CGenericBubbleMessage.h"

class CBubbleHelpFeature : public CGenericBubbleMessage {
 public:
  static constexpr DWORD HeadingString = 5452;
  static constexpr DWORD TitleString = 6005;

  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
};
