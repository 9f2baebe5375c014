/*
 * Checks that the page media size and the imageable area survive being written to a PrintTicket
 * and read back. The fixture loads a small A4 ticket before each test, so the size handler has an
 * existing feature to replace while the imageable handler starts with nothing to find. Writes are
 * checked twice over, by counting text in the serialized document and by reading into a fresh
 * struct. The last test loads tickets of its own to show what a partial imageable size leaves in
 * the caller's struct.
 */
#include "uiplugin/printschema/CPageSizePTHandler.h"

#include <gtest/gtest.h>

#include "PrintSchemaDocumentTest.h"
#include "uiplugin/printschema/CPageImageablePTHandler.h"

namespace {

class PageSizeHandlersTest : public PrintSchemaDocumentTest {
 protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs against a
  // ticket that did not load.
  void SetUp() override {
    PrintSchemaDocumentTest::SetUp();
    ASSERT_TRUE(Load(
        u"<psf:PrintTicket" + Declarations() +
        u"><psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/></psf:Feature></psf:PrintTicket>"));
  }
  // Serializes the document anew on every call, so a count reflects the writes made up to that
  // moment.
  size_t Count(const std::u16string& text) {
    const std::u16string xml = Xml(m_document.get());
    size_t count = 0;
    for (size_t at = xml.find(text); at != std::u16string::npos; at = xml.find(text, at + 1)) ++count;
    return count;
  }
};

TEST_F(PageSizeHandlersTest, WritesAndReadsNamedAndCustomSizes) {
  const struct {
    const char16_t* option;
    LONG width;
    LONG height;
    const char16_t* written;  // what the ticket must hold
  } cases[] = {
      {u"NorthAmericaLetter", 215900, 279400,
       u"<psf:Option name=\"psk:NorthAmericaLetter\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value "
       u"xsi:type=\"xsd:integer\">215900</psf:Value></psf:ScoredProperty>"},
      {u"CustomMediaSize", 600000, 900000,
       u"<psf:ParameterInit name=\"psk:PageMediaSizeMediaSizeWidth\"><psf:Value "
       u"xsi:type=\"xsd:integer\">600000</psf:Value>"},
  };
  // The cases share one document: the letter size replaces the loaded ISOA4, then the custom size
  // replaces the letter size. A leftover feature would make the first count 2.
  for (const auto& c : cases) {
    CPageSizePTHandler handler(m_document.get());
    PageMediaSizeData written;
    written.optionName = MakeBstr(c.option);
    written.pageWidth = c.width;
    written.pageHeight = c.height;
    ASSERT_EQ(handler.SetData(&written), S_OK);
    EXPECT_EQ(Count(u"name=\"psk:PageMediaSize\""), 1u);
    EXPECT_EQ(Count(c.written), 1u) << std::string(c.written, c.written + 20);
    // Starts with zero dimensions, so matching numbers can only come from the ticket.
    PageMediaSizeData read;
    ASSERT_EQ(handler.GetData(&read), S_OK);
    EXPECT_EQ(BstrText(read.optionName.get()), c.option);
    EXPECT_EQ(read.pageWidth, c.width);
    EXPECT_EQ(read.pageHeight, c.height);
  }
  // Writing the custom size again keeps one pair of parameters.
  CPageSizePTHandler handler(m_document.get());
  PageMediaSizeData again;
  again.optionName = MakeBstr(u"CustomMediaSize");
  // Values unlike the earlier 600000 and 900000 make this a real change of the parameters, not a
  // repeat of the same content.
  again.pageWidth = 1;
  again.pageHeight = 2;
  ASSERT_EQ(handler.SetData(&again), S_OK);
  EXPECT_EQ(Count(u"<psf:ParameterInit name=\"psk:PageMediaSizeMediaSizeHeight\">"), 1u);
  EXPECT_EQ(handler.SetData(nullptr), E_POINTER);
}

TEST_F(PageSizeHandlersTest, KeepsTheImageableAreaAsOnePrivateProperty) {
  CPageImageablePTHandler handler(m_document.get());
  // The six numbers are the imageable size, the origin and the extent, each as width then height.
  // The last field still being 6 shows that the read did not reach the end of the struct.
  PageImageableData untouched{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(handler.GetData(&untouched), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(untouched.extentHeight, 6);

  // The area lies inside the size: 5000 + 200000 = 205000 of 210000 across, and 6000 + 285000 =
  // 291000 of 297000 down.
  PageImageableData written{210000, 297000, 5000, 6000, 200000, 285000};
  ASSERT_EQ(handler.SetData(&written), S_OK);
  ASSERT_EQ(handler.SetData(&written), S_OK);
  EXPECT_EQ(Count(u"name=\"ns0000:PageImageableSize\""), 1u);
  // Pins the nesting as well as the value: the origin width is the first property inside
  // ImageableArea, not a sibling of it.
  EXPECT_EQ(Count(u"<psf:Property name=\"ns0000:ImageableArea\"><psf:Property name=\"ns0000:OriginWidth\"><psf:Value "
                  u"xsi:type=\"xsd:integer\">5000</psf:Value>"),
            1u);
  PageImageableData read;
  ASSERT_EQ(handler.GetData(&read), S_OK);
  EXPECT_EQ(read.imageableSizeWidth, 210000);
  EXPECT_EQ(read.imageableSizeHeight, 297000);
  EXPECT_EQ(read.originWidth, 5000);
  EXPECT_EQ(read.originHeight, 6000);
  EXPECT_EQ(read.extentWidth, 200000);
  EXPECT_EQ(read.extentHeight, 285000);
}

TEST_F(PageSizeHandlersTest, ReadsEachImageableSizeThatIsThere) {
  const auto property = [](const char16_t* name, const char16_t* value) {
    return std::u16string(u"<psf:Property name=\"ns0000:") + name + u"\"><psf:Value xsi:type=\"xsd:integer\">" + value +
           u"</psf:Value></psf:Property>";
  };
  const struct {
    const char16_t* width;   // null: absent
    const char16_t* height;  // null: absent
    LONG expectedWidth;
    LONG expectedHeight;
  } cases[] = {{u"210000", nullptr, 210000, 2}, {nullptr, u"297000", 1, 297000}};
  for (const auto& c : cases) {
    // With only the width present, the read gives 210000 and keeps the caller's height of 2. With
    // only the height present, the width stays 1 and the height becomes 297000, so a missing width
    // does not stop the height from being read.
    std::u16string sizes;
    if (c.width) sizes += property(u"ImageableSizeWidth", c.width);
    if (c.height) sizes += property(u"ImageableSizeHeight", c.height);
    ASSERT_TRUE(Load(u"<psf:PrintTicket" + Declarations() + u"><psf:Property name=\"ns0000:PageImageableSize\">" +
                     sizes + property(u"ImageableArea", u"0") + u"</psf:Property></psf:PrintTicket>"));
    CPageImageablePTHandler handler(m_document.get());
    PageImageableData read{1, 2, 3, 4, 5, 6};
    // The answer is "not found" although one field has changed, so a caller cannot take this
    // failure to mean an untouched struct.
    EXPECT_EQ(handler.GetData(&read), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_EQ(read.imageableSizeWidth, c.expectedWidth);
    EXPECT_EQ(read.imageableSizeHeight, c.expectedHeight);
    EXPECT_EQ(read.originWidth, 3);  // the area is read only after both sizes
    EXPECT_EQ(read.extentHeight, 6);
  }
}

}  // namespace
