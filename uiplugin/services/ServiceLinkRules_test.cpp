/*
 * Runs one table of links through both checks, so each row also shows that a link accepted by one
 * is refused by the other. Null is tested apart from the table, since the loop measures each link.
 */
#include "uiplugin/services/ServiceLinkRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceLinkRulesTest, OnlyWebAddressesAndPathsOfThePrintersOwnServerPass) {
  struct Row {
    const char16_t* link;
    bool webAddress;
    bool devicePath;
  };
  const Row rows[] = {
      {u"https://support.example.com/lx44", true, false},
      {u"HTTP://support.example.com", true, false},
      {u"/device/status.html", false, true},
      {u"//device/status.html", false, true},
      {u"file:///C:/Windows/System32/calc.exe", false, false},
      {u"C:\\Windows\\System32\\calc.exe", false, false},
      {u"qxpudcs://BIDI~USB001~80/", false, false},
      {u"https://support.example.com/a b", false, false},
      {u"https://support.example.com/\"x", false, false},
      {u"http://@evil.example/", false, false},
      {u"http:///evil", false, false},
      {u"https://", false, false},
      {u"@evil.example/page", false, false},
      {u".evil.example/page", false, false},
      {u"/page with blank", false, false},
      {u"/page\\..\\x", false, false},
      {u"/page\t", false, false},
      {u"", false, false},
  };
  for (const Row& row : rows) {
    // Narrowed to char only to name the failing row; the table's links are plain ASCII.
    const std::string name(row.link, row.link + std::char_traits<char16_t>::length(row.link));
    EXPECT_EQ(ServiceLinkRules::IsWebAddress(row.link), row.webAddress) << name;
    EXPECT_EQ(ServiceLinkRules::IsDevicePath(row.link), row.devicePath) << name;
  }
  EXPECT_FALSE(ServiceLinkRules::IsWebAddress(nullptr));
  EXPECT_FALSE(ServiceLinkRules::IsDevicePath(nullptr));
}

}  // namespace
