/*
 * Maps a script keyword to its window class and default style through one constant table and a
 * linear search. The entries returned live as long as the program, so callers may keep the pointer
 * and must not free it.
 */
#include "tools/rescomp/ControlClasses.h"

namespace rescomp {

namespace {

// WS_CHILD | WS_VISIBLE, and WS_TABSTOP for controls that take the focus.
constexpr uint32_t kChild = 0x50000000;
constexpr uint32_t kTabStop = 0x00010000;
// WS_BORDER and WS_VSCROLL, added where a class's usual look has a frame or a scroll bar.
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kVerticalScroll = 0x00200000;

// Each row sets either an atom or a class name, with 0 or nullptr in the other. The low bits are
// class-specific, so 0x0003 means different things for CheckBox and ComboBox; a CheckBox gets
// 0x50010003 in all.
constexpr ControlClass kClasses[] = {
    {"Button", 0x80, nullptr, kChild | kTabStop},                                        // BS_PUSHBUTTON
    {"CheckBox", 0x80, nullptr, kChild | kTabStop | 0x0003},                             // BS_AUTOCHECKBOX
    {"RadioButton", 0x80, nullptr, kChild | kTabStop | 0x0009},                          // BS_AUTORADIOBUTTON
    {"Edit", 0x81, nullptr, kChild | kTabStop | kBorder | 0x0080},                       // ES_AUTOHSCROLL
    {"Static", 0x82, nullptr, kChild},                                                   // SS_LEFT
    {"ListBox", 0x83, nullptr, kChild | kTabStop | kBorder | kVerticalScroll | 0x0001},  // LBS_NOTIFY
    {"ScrollBar", 0x84, nullptr, kChild},                                                // SBS_HORZ
    {"ComboBox", 0x85, nullptr, kChild | kTabStop | kVerticalScroll | 0x0003},           // CBS_DROPDOWNLIST
    {"TrackBar", 0, u"msctls_trackbar32", kChild | kTabStop | 0x0001},                   // TBS_AUTOTICKS
    // UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS
    {"UpDown", 0, u"msctls_updown32", kChild | 0x0036},
    // TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS
    {"TreeView", 0, u"SysTreeView32", kChild | kTabStop | kBorder | 0x0027},
};

}  // namespace

const ControlClass* FindControlClass(const std::string& keyword) {
  for (const ControlClass& c : kClasses) {
    // The match is exact and case-sensitive: "button" finds nothing.
    if (keyword == c.keyword) return &c;
  }
  return nullptr;
}

}  // namespace rescomp
