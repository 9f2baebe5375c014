/*
 * Runs the orientation feature on PrintTicket and PrintCapabilities documents and compares the XML
 * written and the option stored. The ticket tests load a new document for each row, so nothing
 * written for one row is seen by the next. They also start from a known selection, which makes a
 * conversion that stores nothing visible. The capabilities tests select nothing, since the
 * description is the same for every option.
 */
#include "uiplugin/pagelayout/CZoruPrintingOrientationFeature.h"

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

using layouttest::FeatureOption;
using layouttest::IntegerProperty;

class PrintingOrientationTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    AddFeature(4197, 4270, 1, {1, 2, 3, 4});
    Serve(feature, 4270);
  }
  CZoruPrintingOrientationFeature feature;
};

std::u16string Allowed(bool on) { return FeatureOption(u"ns0000:PageAllowAutorotate", on ? u"psk:On" : u"psk:Off"); }

TEST_F(PrintingOrientationTest, EveryOptionGoesIntoThePrintTicketAndComesBack) {
  const struct {
    DWORD option;
    long property;
    bool allowed;
  } rows[] = {{1, 0, false}, {2, 1, true}, {3, 2, false}, {4, 3, false}};
  for (const auto& row : rows) {
    Select(4197, row.option);
    ASSERT_TRUE(Load(u"PrintTicket"));
    EXPECT_EQ(feature.OnDevmodeToPrintTicketConversion(document.get()), 0u);
    EXPECT_TRUE(Holds(IntegerProperty(u"ns0000:PrintingOrientationOption", row.property))) << row.option;
    EXPECT_TRUE(Holds(Allowed(row.allowed))) << row.option;
    // Moves the selection off the row's option, to 2 for option 1 and to 1 for the others. Without
    // this the last check would pass even if reading the ticket stored nothing.
    Select(4197, row.option == 1 ? 2 : 1);
    EXPECT_EQ(feature.OnPrintTicketToDevmodeConversion(document.get()), 0u);
    EXPECT_EQ(Current(4197), row.option);
  }
}

TEST_F(PrintingOrientationTest, ATicketWithoutThePropertyFallsBackOnAutoRotation) {
  const struct {
    std::u16string body;
    DWORD option;
  } rows[] = {
      {IntegerProperty(u"ns0000:PrintingOrientationOption", 3), 4},
      {IntegerProperty(u"ns0000:PrintingOrientationOption", 7), 2},
      {Allowed(false), 1},
      {Allowed(true), 2},
      {u"", 3},  // neither: the stored choice stays
  };
  for (const auto& row : rows) {
    // Option 3 is expected by the last row alone, so finding it there shows that the ticket left
    // the selection untouched. The row with 7 gets 2 from the property's own default, not from the
    // fallback.
    Select(4197, 3);
    ASSERT_TRUE(Load(u"PrintTicket", row.body));
    EXPECT_EQ(feature.OnPrintTicketToDevmodeConversion(document.get()), 0u);
    EXPECT_EQ(Current(4197), row.option);
  }
  // This object was never served, so it has no worker and must refuse a document that is otherwise
  // usable.
  CZoruPrintingOrientationFeature lone;
  EXPECT_EQ(lone.OnPrintTicketToDevmodeConversion(document.get()), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(feature.OnDevmodeToPrintTicketConversion(nullptr), static_cast<DWORD>(E_FAIL));
}

TEST_F(PrintingOrientationTest, CapabilitiesDescribeAutoRotation) {
  ASSERT_TRUE(Load(u"PrintCapabilities"));
  // A null ticket is accepted here, because only the capabilities document is checked and used.
  EXPECT_EQ(feature.OnCompletePrintCapabilities(nullptr, document.get()), 0u);
  EXPECT_TRUE(Holds(u"<psf:Feature name=\"ns0000:PageAllowAutorotate\">"));
  EXPECT_TRUE(Holds(u"<psf:Option name=\"psk:Off\"/><psf:Option name=\"psk:On\">"));
}

// The capabilities name the feature under the prefix the document gives the driver's namespace, as
// the tickets do.
TEST_F(PrintingOrientationTest, CapabilitiesNameTheFeatureUnderTheDocumentsOwnPrefix) {
  std::u16string declarations = PrintSchemaDocumentTest::Declarations();
  const std::u16string defaultPrefix = u"xmlns:ns0000=";
  // Only the prefix changes; the namespace it is bound to stays the same. If the declarations no
  // longer held the default prefix, find would return npos and replace would throw
  // std::out_of_range.
  declarations.replace(declarations.find(defaultPrefix), defaultPrefix.size(), u"xmlns:drv=");
  ASSERT_TRUE(Load(u"PrintCapabilities"));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  OwnedBstr text = MakeBstr(u"<psf:PrintCapabilities" + declarations + u"/>");
  // Replaces the content that Load has just put into the document with an empty root that carries
  // the changed declarations.
  ASSERT_EQ(document.get()->loadXML(text.get(), &loaded), S_OK);
  EXPECT_EQ(feature.OnCompletePrintCapabilities(nullptr, document.get()), 0u);
  const std::u16string xml = Xml();
  // Compares the whole feature as one string, so the order of properties and options matters as
  // well as the drv prefix. On a mismatch the document is printed, each UTF-16 unit cut down to a
  // char, which is enough for ASCII.
  EXPECT_TRUE(
      Holds(u"<psf:Feature name=\"drv:PageAllowAutorotate\"><psf:Property name=\"psk:DisplayName\"><psf:Value "
            u"xsi:type=\"xsd:string\">PrintingOrientation</psf:Value></psf:Property><psf:Property "
            u"name=\"psf:SelectionType\"><psf:Value xsi:type=\"xsd:QName\">psk:PickOne</psf:Value></psf:Property>"
            u"<psf:Option name=\"psk:Off\"/><psf:Option name=\"psk:On\"><psf:Property name=\"psf:IdentityOption\">"
            u"<psf:Value xsi:type=\"xsd:string\">True</psf:Value></psf:Property></psf:Option></psf:Feature>"))
      << std::string(xml.begin(), xml.end());
}

}  // namespace
