// The sample model's papers as the core driver's UI answers them with the installed plug-in: the
// device capabilities of the papers (the plug-in's answer in full) and the paper in PrintTickets,
// both ways.
#include <gtest/gtest.h>
#include <objbase.h>
#include <winspool.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "ControllerTestSupport.h"
#include "standin/UnidrvTicketProvider.h"
#include "standin/UnidrvUI.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

class PaperSizeInCoreDriverTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CPrinterService service(printer);
    ASSERT_TRUE(service.Initialize());
    WCHAR dataFile[MAX_PATH] = {};
    ASSERT_EQ(service.DWGetZDFPath(dataFile), 0u);
    ASSERT_EQ(Database::GetInstance()->zorudb_open(dataFile), 0);
    papers = CZoruPaperSizeTicketMgr(printer).GetPaperDetailsList();
    Database::RemoveAndCloseConnection();
    ASSERT_EQ(papers.size(), 49u);
  }
  void TearDown() override {
    tickets.reset();
    driver.reset();
    CoUninitialize();
    SamplePrinterTest::TearDown();
  }
  void OpenDriver() {
    driver = standin::UnidrvUI::Open(u"LX44");
    ASSERT_NE(driver, nullptr);
    tickets = standin::UnidrvTicketProvider::Open(*driver);
    ASSERT_NE(tickets, nullptr);
  }
  static OwnedInterface<IXMLDOMDocument2> Loaded(const std::u16string& xml) {
    OwnedInterface<IXMLDOMDocument2> document(standin::UnidrvTicketProvider::NewDocument());
    OwnedBstr text = MakeBstr(xml);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document.get()->loadXML(text.get(), &loaded);
    return loaded == VARIANT_TRUE ? std::move(document) : OwnedInterface<IXMLDOMDocument2>(nullptr);
  }
  static std::u16string Xml(IXMLDOMNode* node) {
    BSTR xml = nullptr;
    node->get_xml(&xml);
    OwnedBstr owned(xml);
    return BstrText(owned.get());
  }
  static std::u16string Decimal(LONG value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  }
  // The ticket of the default devmode.
  std::u16string DefaultTicket() {
    OwnedInterface<IXMLDOMDocument2> ticket(standin::UnidrvTicketProvider::NewDocument());
    EXPECT_EQ(tickets->DevmodeToPrintTicket(driver->DefaultDevmode(), ticket.get()), S_OK);
    return Xml(ticket.get());
  }

  std::map<DWORD, _PAPERDETAILS> papers;
  std::unique_ptr<standin::UnidrvUI> driver;
  std::unique_ptr<standin::UnidrvTicketProvider> tickets;
};

// One table per paper capability, with and without the oversize feature; a buffer sized by the
// count query takes the whole answer and nothing past it.
class PaperCapabilitiesInCoreDriverTest : public PaperSizeInCoreDriverTest, public testing::WithParamInterface<bool> {};

TEST_P(PaperCapabilitiesInCoreDriverTest, ListThePaperTableAndItsTwins) {
  const bool oversize = GetParam();
  if (!oversize) ChangeDataFile("DELETE FROM CAP_FEATURES_INFO WHERE FeatureID = 4163;");
  OpenDriver();
  const DWORD count = oversize ? 98 : 49;
  for (const WORD capability : {DC_PAPERS, DC_PAPERSIZE, DC_PAPERNAMES}) {
    EXPECT_EQ(driver->DeviceCapabilities(capability, nullptr, nullptr), count) << capability;
  }
  std::vector<WORD> ids(count + 1, 0xFFFF);
  std::vector<LONG> sizes(2 * count + 2, -1);
  std::vector<WCHAR> names(64 * count + 64, u'#');
  EXPECT_EQ(driver->DeviceCapabilities(DC_PAPERS, ids.data(), nullptr), count);
  EXPECT_EQ(driver->DeviceCapabilities(DC_PAPERSIZE, sizes.data(), nullptr), count);
  EXPECT_EQ(driver->DeviceCapabilities(DC_PAPERNAMES, names.data(), nullptr), count);
  size_t position = 0;
  for (const auto& [optionId, paper] : papers) {
    SCOPED_TRACE(optionId);
    // The localized name, as the strings library of the installed driver gives it.
    const std::u16string name = names.data() + 64 * position;
    EXPECT_FALSE(name.empty());
    const LONG width = static_cast<LONG>((paper.dwWidth + 99) / 100);
    const LONG length = static_cast<LONG>((paper.dwLength + 99) / 100);
    EXPECT_EQ(ids[position], static_cast<WORD>(paper.dwPaperId));
    EXPECT_EQ(sizes[2 * position], width);
    EXPECT_EQ(sizes[2 * position + 1], length);
    if (oversize) {
      const size_t twin = 49 + position;
      EXPECT_EQ(ids[twin], static_cast<WORD>((optionId | 0x2000) & ~0x400u));
      EXPECT_EQ(sizes[2 * twin], width);
      EXPECT_EQ(sizes[2 * twin + 1], length);
      EXPECT_EQ(std::u16string(names.data() + 64 * twin), u"Oversize: " + name);
    }
    ++position;
  }
  const std::map<size_t, std::u16string> named = {{0, u"Letter"}, {2, u"A4"}, {12, u"Arch E"}, {19, u"A0"}};
  for (const auto& [at, name] : named) EXPECT_EQ(std::u16string(names.data() + 64 * at), name);
  EXPECT_EQ(ids[count], 0xFFFF);
  EXPECT_EQ(sizes[2 * count], -1);
  EXPECT_EQ(names[64 * count], u'#');

  // The smallest paper is as narrow as the narrowest custom paper (76.2 mm, narrower than the
  // product's smallest sheet, 8.3 by 5.5 inches) and as short as that sheet; the largest is no
  // longer the longest sheet (44 by 57.32 inches) but a custom paper of a roll's length, 44 inches
  // wide and as long as the answer carries (3276.7 mm).
  EXPECT_EQ(driver->DeviceCapabilities(DC_MINEXTENT, nullptr, nullptr), (1397u << 16) | 762u);
  EXPECT_EQ(driver->DeviceCapabilities(DC_MAXEXTENT, nullptr, nullptr), (32767u << 16) | 11176u);
  WCHAR ready[64];
  std::fill(std::begin(ready), std::end(ready), u'#');
  EXPECT_EQ(driver->DeviceCapabilities(DC_MEDIAREADY, nullptr, nullptr), 1u);
  EXPECT_EQ(driver->DeviceCapabilities(DC_MEDIAREADY, ready, nullptr), 1u);
  EXPECT_EQ(std::u16string(ready), u"Letter");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutOversize, PaperCapabilitiesInCoreDriverTest, testing::Bool());

// A ticket's paper reaches the devmode: by name, by size only (the first paper of the size), an
// oversize twin, and a size no paper has (the paper stays).
TEST_F(PaperSizeInCoreDriverTest, ATicketsPaperReachesTheDevmode) {
  OpenDriver();
  const std::u16string ticket = DefaultTicket();
  const std::u16string letter = u"psk:NorthAmericaLetter";
  const size_t at = ticket.find(letter);
  ASSERT_NE(at, std::u16string::npos) << "the default ticket names the paper";
  const auto sized = [&](const std::u16string& name, LONG width, LONG length) {
    std::u16string xml = ticket;
    xml.replace(at, letter.size(), name);
    const std::u16string widthText = u">215900<";
    const std::u16string lengthText = u">279400<";
    xml.replace(xml.find(widthText), widthText.size(), u">" + Decimal(width) + u"<");
    xml.replace(xml.find(lengthText), lengthText.size(), u">" + Decimal(length) + u"<");
    return xml;
  };
  const struct {
    std::u16string xml;
    DWORD option;
  } cases[] = {
      {sized(u"psk:ISOA4", 215900, 279400), 3},
      {sized(u"psk:ISOA3Wide", 297000, 420000), 17},
      {sized(u"ns0000:NorthAmericaArchitectureE1Sheet", 762000, 1066800), 14},
      {sized(u"ns0000:QX_OVERSIZE_ISOA2", 420000, 594000), 18 | 0x2000},
      {sized(u"psk:NoSuchPaper", 123400, 567800), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    OwnedInterface<IXMLDOMDocument2> document = Loaded(c.xml);
    ASSERT_TRUE(document);
    std::vector<BYTE> devmode = driver->DefaultDevmode();
    ASSERT_EQ(tickets->PrintTicketToDevmode(document.get(), devmode), S_OK);
    const short expected = (c.option & 0x2000) != 0 ? static_cast<short>((c.option | 0x2000) & ~0x400u)
                                                    : static_cast<short>(papers.at(c.option).dwPaperId);
    EXPECT_EQ(reinterpret_cast<DEVMODEW*>(devmode.data())->dmPaperSize, expected);
  }
}

// A devmode's paper reaches the ticket with its size, and the imageable area within the paper.
TEST_F(PaperSizeInCoreDriverTest, ADevmodesPaperReachesTheTicketWithItsImageableArea) {
  OpenDriver();
  const std::u16string ticket = DefaultTicket();
  const _PAPERDETAILS& letter = papers.at(1);
  EXPECT_NE(ticket.find(u"<psf:Option name=\"psk:NorthAmericaLetter\"><psf:ScoredProperty "
                        u"name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">" +
                        Decimal(static_cast<LONG>(letter.dwWidth)) + u"</psf:Value>"),
            std::u16string::npos)
      << std::string(ticket.begin(), ticket.end());
  // The sample model's margins with its normal margin size: three times 5 mm on every side.
  const struct {
    const char16_t* name;
    LONG value;
  } imageable[] = {{u"ImageableSizeWidth", 215900}, {u"ImageableSizeHeight", 279400}, {u"OriginWidth", 15000},
                   {u"OriginHeight", 15000},        {u"ExtentWidth", 185900},         {u"ExtentHeight", 249400}};
  for (const auto& property : imageable) {
    SCOPED_TRACE(std::string(property.name, property.name + std::char_traits<char16_t>::length(property.name)));
    EXPECT_NE(ticket.find(u"name=\"ns0000:" + std::u16string(property.name) +
                          u"\"><psf:Value xsi:type=\"xsd:integer\">" + Decimal(property.value) + u"</psf:Value>"),
              std::u16string::npos);
  }
}

// PrintCapabilities describe each paper and its twin with the paper's size.
TEST_F(PaperSizeInCoreDriverTest, PrintCapabilitiesDescribeThePapersWithTheirSizes) {
  OpenDriver();
  OwnedInterface<IXMLDOMDocument2> ticket(standin::UnidrvTicketProvider::NewDocument());
  ASSERT_EQ(tickets->DevmodeToPrintTicket(driver->DefaultDevmode(), ticket.get()), S_OK);
  OwnedInterface<IXMLDOMDocument2> capabilities(standin::UnidrvTicketProvider::NewDocument());
  ASSERT_EQ(tickets->PrintCapabilities(ticket.get(), capabilities.get()), S_OK);
  const std::u16string xml = Xml(capabilities.get());
  size_t features = 0;
  for (size_t at = xml.find(u"<psf:Feature name=\"psk:PageMediaSize\">"); at != std::u16string::npos;
       at = xml.find(u"<psf:Feature name=\"psk:PageMediaSize\">", at + 1)) {
    ++features;
  }
  EXPECT_EQ(features, 1u);
  const auto sized = [](LONG width, LONG length) {
    return u"<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">" + Decimal(width) +
           u"</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
           u"xsi:type=\"xsd:integer\">" +
           Decimal(length) + u"</psf:Value></psf:ScoredProperty>";
  };
  for (const std::u16string& option :
       {std::u16string(u"psk:NorthAmericaLetter"), std::u16string(u"ns0000:QX_OVERSIZE_NorthAmericaLetter")}) {
    const size_t at = xml.find(u"<psf:Option name=\"" + option + u"\">");
    ASSERT_NE(at, std::u16string::npos) << std::string(option.begin(), option.end());
    const size_t end = xml.find(u"</psf:Option>", at);
    EXPECT_NE(xml.substr(at, end - at).find(sized(215900, 279400)), std::u16string::npos);
  }
  EXPECT_NE(xml.find(u"<psf:Option name=\"ns0000:NorthAmericaArchitectureE1Sheet\">"), std::u16string::npos);
}

// The imageable area the document interface asks for: the paper less its margins, the margins
// scaled with the page, turned with a sheet's orientation, and never a division by zero.
TEST_F(PaperSizeInCoreDriverTest, ImageableAreaIsThePaperLessItsMargins) {
  OpenDriver();
  CZoruPaperSizeFeature feature;
  struct Case {
    const char* what;
    DWORD targetWidth;
    DWORD targetHeight;
    DWORD percentage;
    LONG scalingMode;
    short source;
    LONG orientationMirror;
    DWORD rotation;
    RECTL expected;
  };
  // Letter with margins left 5000, top 6000, right 7000, bottom 8000.
  const Case cases[] = {
      {"roll, no scaling", 215900, 279400, 100, 0, 257, 1, 0, {5000, 6000, 208900, 271400}},
      {"half the size", 107950, 139700, 100, 2, 257, 1, 0, {10000, 12000, 201900, 263400}},
      {"scaling without a target", 0, 0, 100, 2, 257, 1, 0, {5000, 6000, 208900, 271400}},
      {"50 percent", 215900, 279400, 50, 3, 257, 1, 0, {10000, 12000, 201900, 263400}},
      {"0 percent", 215900, 279400, 0, 3, 257, 1, 0, {5000, 6000, 208900, 271400}},
      {"sheet, portrait", 215900, 279400, 100, 0, 258, 1, 0, {5000, 6000, 208900, 271400}},
      {"sheet, landscape", 215900, 279400, 100, 0, 258, 2, 0, {6000, 7000, 207900, 274400}},
      {"sheet, turned", 215900, 279400, 100, 0, 258, 1, 3, {8000, 6000, 208900, 274400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bytes = driver->DefaultDevmode();
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    _TPrivateDm* privateBlock = nullptr;
    ASSERT_TRUE(FindPrivateDevmode(devmode, &privateBlock));
    CZoruSettingsManager settings;
    ASSERT_TRUE(settings.Init(printer));
    ASSERT_TRUE(settings.ImportFromDevmode(privateBlock, 0));
    const std::pair<DWORD, DWORD> dwords[] = {
        {321, 215900}, {320, 279400}, {352, c.targetWidth}, {353, c.targetHeight}, {322, 5000},
        {323, 6000},   {324, 7000},   {325, 8000},          {2, c.percentage},     {361, c.rotation}};
    for (const auto& [key, value] : dwords) ASSERT_TRUE(settings.SetDword(key, value));
    ASSERT_TRUE(settings.SetEnum(20, &c.scalingMode));
    privateBlock->lPublicOrientation = c.orientationMirror;
    ASSERT_TRUE(settings.ExportToDevmode(privateBlock));
    ASSERT_EQ(privateBlock->lPublicOrientation, c.orientationMirror);
    devmode->dmPaperSize = 1;
    devmode->dmDefaultSource = c.source;
    RECTL area{-1, -1, -1, -1};
    int handled = 0;
    EXPECT_EQ(feature.OnAdjustImageableArea(printer, devmode, &area, privateBlock, &handled), 0u);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(area.left, c.expected.left);
    EXPECT_EQ(area.top, c.expected.top);
    EXPECT_EQ(area.right, c.expected.right);
    EXPECT_EQ(area.bottom, c.expected.bottom);
  }
  int handled = 0;
  RECTL area{};
  EXPECT_EQ(feature.OnAdjustImageableArea(printer, nullptr, &area, nullptr, &handled), 0u);
  EXPECT_EQ(handled, 0);
  // A block that cannot be read leaves the area as it was, not the one of the settings' defaults.
  std::vector<BYTE> bytes = driver->DefaultDevmode();
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  _TPrivateDm* broken = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(devmode, &broken));
  broken->dwChecksum1 ^= 1;
  RECTL kept{-1, -1, -1, -1};
  EXPECT_EQ(feature.OnAdjustImageableArea(printer, devmode, &kept, broken, &handled), 0u);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(kept.left, -1);
  EXPECT_EQ(kept.bottom, -1);
}

}  // namespace
