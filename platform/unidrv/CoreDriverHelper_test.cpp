/*
 * Exercises CoreDriverHelper on a small two-feature description, checking both what a call returns
 * and what it leaves in the devmode. The fixture hands a description and an internal devmode to
 * the helper and reads options back through GetOption. A null devmode with zero bytes addresses
 * the internal state, while a devmode passed in is edited on its own. Pairs are given either as an
 * array of structs or as a list of null-terminated strings, and the two forms treat unknown
 * keywords differently.
 */
#include "CoreDriverHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreDevmodePart.h"

namespace {

using unidrv::CoreDevmodePart;
using unidrv::CoreDriverHelper;
using unidrv::GpdDescription;

constexpr char kHelperDescription[] =
    "*Feature: Orientation\n{\n*DefaultOption: PORTRAIT\n*Option: PORTRAIT\n*Option: LANDSCAPE_CC270\n}\n"
    "*Feature: Quality\n{\n*Option: Draft\n*Option: Fine\n}\n";

// A devmode of the core driver's layout: the public part, then the core part for two features.
std::vector<BYTE> CoreDevmode() {
  // The vector zero-fills its bytes, so fields not assigned below are zero; the tests read that
  // state as PORTRAIT and Draft.
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + sizeof(CoreDevmodePart));
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = sizeof(DEVMODEW);
  devmode->dmDriverExtra = sizeof(CoreDevmodePart);
  devmode->dmOrientation = DMORIENT_PORTRAIT;
  auto* part = reinterpret_cast<CoreDevmodePart*>(bytes.data() + sizeof(DEVMODEW));
  part->signature = CoreDevmodePart::SignatureValue;
  part->size = sizeof(CoreDevmodePart);
  part->featureCount = 2;
  return bytes;
}

class CoreDriverHelperTest : public ::testing::Test {
 protected:
  DEVMODEW* Internal() { return reinterpret_cast<DEVMODEW*>(internal.data()); }
  std::string Option(const char* feature, DEVMODEW* devmode = nullptr, DWORD bytes = 0) {
    PCSTR option = nullptr;
    return SUCCEEDED(helper.GetOption(devmode, bytes, feature, &option)) ? option : "<none>";
  }

  // Members are constructed in declaration order, and helper needs the two above it. It writes
  // into internal itself, not into a copy, so that vector must stay in place as long as helper is
  // used.
  GpdDescription description = GpdDescription::Parse(kHelperDescription);
  std::vector<BYTE> internal = CoreDevmode();
  CoreDriverHelper helper{description, internal};
  OEMUIOBJ uiObject{sizeof(OEMUIOBJ), nullptr};
};

TEST_F(CoreDriverHelperTest, SetsPairsInTheGivenDevmodeAndTurnsThePublicOrientation) {
  std::vector<BYTE> given = CoreDevmode();
  auto* devmode = reinterpret_cast<DEVMODEW*>(given.data());
  const PRINT_FEATURE_OPTION pairs[] = {{"Quality", "Fine"}, {"Orientation", "LANDSCAPE_CC270"}};
  DWORD written = 0;
  DWORD result = 0;
  ASSERT_EQ(helper.SetOptions(devmode, static_cast<DWORD>(given.size()), TRUE, pairs, 2, &written, &result), S_OK);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_NO_CONFLICT));
  EXPECT_EQ(devmode->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_TRUE(devmode->dmFields & DM_ORIENTATION);
  EXPECT_EQ(Option("Quality", devmode, static_cast<DWORD>(given.size())), "Fine");
  EXPECT_EQ(Option("Quality"), "Draft");  // the internal state is untouched
}

// An array of pairs is applied in order up to the first bad one: "Quality" takes effect, "Nothing"
// stops the call, and written goes from 9 to 1. There is no rollback, so Quality stays Fine
// through the later calls.
TEST_F(CoreDriverHelperTest, RefusesUnknownKeywordsAfterThePairsBefore) {
  const PRINT_FEATURE_OPTION unknownFeature[] = {{"Quality", "Fine"}, {"Nothing", "X"}};
  const PRINT_FEATURE_OPTION unknownOption[] = {{"Orientation", "UPSIDE"}};
  DWORD written = 9;
  EXPECT_EQ(helper.SetOptions(nullptr, 0, TRUE, unknownFeature, 2, &written, nullptr), E_INVALIDARG);
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(Option("Quality"), "Fine");
  EXPECT_EQ(helper.SetOptions(nullptr, 0, TRUE, unknownOption, 1, &written, nullptr), E_INVALIDARG);
  EXPECT_EQ(Option("Orientation"), "PORTRAIT");
  EXPECT_EQ(Option("Nothing"), "<none>");
  EXPECT_EQ(helper.SetOptions(nullptr, 0, TRUE, nullptr, 1, &written, nullptr), E_INVALIDARG);
}

// Each case breaks one property of an otherwise valid devmode, so a refusal can be put down to
// that property. "short buffer" drops the last byte, and "feature count" goes one past
// MaxFeatures.
TEST_F(CoreDriverHelperTest, RefusesDevmodesWithoutTheCorePart) {
  struct Case {
    const char* name;
    void (*spoil)(std::vector<BYTE>&);
  };
  const Case cases[] = {
      {"signature", [](std::vector<BYTE>& b) { b[sizeof(DEVMODEW)] ^= 1; }},
      {"short buffer", [](std::vector<BYTE>& b) { b.resize(b.size() - 1); }},
      {"public size", [](std::vector<BYTE>& b) { reinterpret_cast<DEVMODEW*>(b.data())->dmSize = 200; }},
      {"feature count",
       [](std::vector<BYTE>& b) {
         reinterpret_cast<CoreDevmodePart*>(b.data() + sizeof(DEVMODEW))->featureCount =
             CoreDevmodePart::MaxFeatures + 1;
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<BYTE> given = CoreDevmode();
    test.spoil(given);
    auto* devmode = reinterpret_cast<DEVMODEW*>(given.data());
    EXPECT_EQ(unidrv::CorePartOf(devmode, given.size()), nullptr);
    EXPECT_EQ(helper.SetOption(devmode, given.size(), "Quality", "Fine"), E_INVALIDARG);
  }
}

TEST_F(CoreDriverHelperTest, SetsKeywordListsInTheInternalState) {
  // Features and options alternate. The literal's own terminator, counted by sizeof, follows the
  // last written null and forms the empty string that closes the list.
  const char list[] = "Orientation\0LANDSCAPE_CC270\0Quality\0Fine\0";
  DWORD result = 0;
  ASSERT_EQ(helper.SetOptions(&uiObject, SETOPTIONS_FLAG_RESOLVE_CONFLICT, list, sizeof(list), &result), S_OK);
  EXPECT_EQ(Option("Orientation"), "LANDSCAPE_CC270");
  EXPECT_EQ(Option("Quality"), "Fine");
  EXPECT_EQ(Internal()->dmOrientation, DMORIENT_LANDSCAPE);
  // A list cut inside a string is never read past its end.
  const char cut[] = {'Q', 'u', 'a', 'l', 'i', 't', 'y', '\0', 'D', 'r'};
  EXPECT_EQ(helper.SetOptions(&uiObject, SETOPTIONS_FLAG_RESOLVE_CONFLICT, cut, sizeof(cut), &result), E_INVALIDARG);
  EXPECT_EQ(Option("Quality"), "Fine");
}

// Unlike the array form, a list skips pairs it cannot match: "Best" names no Quality option, so
// the Fine set just before it stands and the call succeeds. The literal is split after %JobTimeout
// because \0 followed directly by 180 would be read as the octal escape \01 and then the
// characters 80.
TEST_F(CoreDriverHelperTest, KeywordListsPassOverUnknownPairsAndChangeNothingWhenRefused) {
  // Pairs the core driver does not know (another driver's keywords among them) are passed over.
  const char list[] =
      "%JobTimeout\0"
      "180\0Quality\0Fine\0Quality\0Best\0";
  DWORD result = 7;
  ASSERT_EQ(helper.SetOptions(&uiObject, SETOPTIONS_FLAG_KEEP_CONFLICT, list, sizeof(list), &result), S_OK);
  EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_NO_CONFLICT));
  EXPECT_EQ(Option("Quality"), "Fine");

  struct Case {
    const char* name;
    POEMUIOBJ object;
    DWORD flags;
    const char* list;
    DWORD bytes;
  };
  OEMUIOBJ wrongSize{sizeof(OEMUIOBJ) + 1, nullptr};
  const char unterminated[] = {'Q', 'u', 'a', 'l', 'i', 't', 'y', '\0', 'D', 'r', 'a', 'f', 't', '\0'};
  const char reset[] = "Orientation\0LANDSCAPE_CC270\0Quality\0Draft\0";
  // Accepting reset would change both Orientation and Quality, so the checks in the loop also
  // catch a list applied in part. The last case passes 36 bytes: 12 for "Orientation", 16 for
  // "LANDSCAPE_CC270" and 8 for "Quality", terminators included, which ends just before the
  // option.
  const Case refused[] = {
      {"no context", nullptr, SETOPTIONS_FLAG_KEEP_CONFLICT, reset, sizeof(reset)},
      {"a context of another size", &wrongSize, SETOPTIONS_FLAG_KEEP_CONFLICT, reset, sizeof(reset)},
      {"flags of neither kind", &uiObject, 0, reset, sizeof(reset)},
      {"a list without its closing empty string", &uiObject, SETOPTIONS_FLAG_KEEP_CONFLICT, unterminated,
       sizeof(unterminated)},
      {"a feature without its option", &uiObject, SETOPTIONS_FLAG_KEEP_CONFLICT, reset, 36},
  };
  for (const Case& test : refused) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(helper.SetOptions(test.object, test.flags, test.list, test.bytes, &result), E_INVALIDARG);
    EXPECT_EQ(Option("Quality"), "Fine");
    EXPECT_EQ(Option("Orientation"), "PORTRAIT");
  }
}

TEST_F(CoreDriverHelperTest, ListsFeaturesAndOptions) {
  PCSTR* list = nullptr;
  DWORD count = 0;
  ASSERT_EQ(helper.EnumFeatures(&list, &count), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(list[1], "Quality");
  ASSERT_EQ(helper.EnumOptions("Orientation", &list, &count), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(list[1], "LANDSCAPE_CC270");
  EXPECT_EQ(helper.EnumOptions("Nothing", &list, &count), E_INVALIDARG);
}

// The first reference is released at once and the failed query adds none, so two are outstanding
// at the end. Release then gives 2 and 1, and a further call gives 1 again: the count does not
// reach zero, as suits an object the fixture owns.
TEST_F(CoreDriverHelperTest, GivesItsInterfacesAndOutlivesTheirReleases) {
  void* object = nullptr;
  ASSERT_EQ(helper.QueryInterface(IID_IPrintCoreHelper, &object), S_OK);
  EXPECT_EQ(object, static_cast<IPrintCoreHelper*>(&helper));
  static_cast<IUnknown*>(object)->Release();
  ASSERT_EQ(helper.QueryInterface(IID_IPrintCoreUI2, &object), S_OK);
  EXPECT_EQ(object, static_cast<IPrintCoreUI2*>(&helper));
  ASSERT_EQ(helper.QueryInterface(IID_IPrintOemDriverUI, &object), S_OK);
  EXPECT_EQ(object, static_cast<IPrintOemDriverUI*>(static_cast<IPrintCoreUI2*>(&helper)));
  EXPECT_EQ(helper.QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(helper.Release(), 2u);
  EXPECT_EQ(helper.Release(), 1u);
  EXPECT_EQ(helper.Release(), 1u);
}

}  // namespace
