// An application's devmode on the platform's road: DocumentPropertiesW through the spooler, the
// printer-interface library and the core driver to the plug-in, and the document events of a
// device context (the spooler's DocumentEvent) with the devmode the application brings.
#include <gtest/gtest.h>
#include <windows.h>
#include <winddiui.h>
#include <winspool.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "FailEachCall.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

constexpr DWORD kMediaTypeKey = 4116 - 4103;
constexpr DWORD kPhotoGloss = 6;
constexpr SHORT kLetter = 1;
constexpr SHORT kUserSize = 256;
constexpr SHORT kMonochrome = 1;  // dmColor
constexpr SHORT kColour = 2;
// The settings keys of the paper's width and length, its four margins (micrometres) and the margin
// layout the job's header names.
constexpr DWORD kPaperWidthKey = 321;
constexpr DWORD kPaperLengthKey = 320;
constexpr DWORD kMarginKeys[] = {322, 323, 324, 325};
constexpr DWORD kMarginLayoutKey = 10;

class ApplicationDevmodeTest : public controllertest::SamplePrinterTest {
 protected:
  static DEVMODEW* Public(std::vector<BYTE>& devmode) { return reinterpret_cast<DEVMODEW*>(devmode.data()); }

  std::vector<BYTE> DriverDefault() {
    const LONG size = DocumentPropertiesW(nullptr, printer, u"LX44", nullptr, nullptr, 0);
    EXPECT_GT(size, static_cast<LONG>(sizeof(DEVMODEW)));
    std::vector<BYTE> devmode(static_cast<size_t>(size > 0 ? size : 0));
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, u"LX44", Public(devmode), nullptr, DM_OUT_BUFFER), IDOK);
    return devmode;
  }

  // A Dword settings key of a devmode's private block; -1 when it cannot be read.
  int64_t Key(const DEVMODEW* devmode, DWORD key) {
    _TPrivateDm* block = nullptr;
    if (!FindPrivateDevmode(const_cast<DEVMODEW*>(devmode), &block)) return -1;
    CZoruSettingsManager manager;
    DWORD value = 0;
    if (!manager.Init(printer) || !manager.ImportFromDevmode(block, 0) || !manager.GetDword(key, &value)) return -1;
    return value;
  }

  // A String settings key of a devmode's private block; empty when it cannot be read.
  std::u16string Text(const DEVMODEW* devmode, DWORD key) {
    _TPrivateDm* block = nullptr;
    if (!FindPrivateDevmode(const_cast<DEVMODEW*>(devmode), &block)) return {};
    CZoruSettingsManager manager;
    std::u16string* text = nullptr;
    if (!manager.Init(printer) || !manager.ImportFromDevmode(block, 0) || !manager.GetString(key, &text)) return {};
    std::u16string value = *text;
    manager.FreeString(text);
    return value;
  }

  void SetKey(DEVMODEW* devmode, DWORD key, DWORD value) {
    _TPrivateDm* block = nullptr;
    ASSERT_TRUE(FindPrivateDevmode(devmode, &block));
    CZoruSettingsManager manager;
    ASSERT_TRUE(manager.Init(printer));
    ASSERT_TRUE(manager.ImportFromDevmode(block, 0));
    ASSERT_TRUE(manager.SetDword(key, value));
    ASSERT_TRUE(manager.ExportToDevmode(block));
  }

  // CREATEDCPRE with the application's devmode; the devmode the platform then uses, or null.
  DEVMODEW* CreateDc(DEVMODEW* application, int* result) {
    std::u16string device = u"LX44";
    DOCEVENT_CREATEDCPRE record{nullptr, device.data(), application, FALSE};
    DEVMODEW* used = nullptr;
    *result = DocumentEvent(printer, nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(record), &record, sizeof(used), &used);
    return used;
  }
  // CREATEDCPOST gives the devmode back to the driver, which frees it.
  void EndCreateDc(DEVMODEW*& used) {
    EXPECT_EQ(DocumentEvent(printer, nullptr, DOCUMENTEVENT_CREATEDCPOST, sizeof(used), &used, 0, nullptr),
              DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(used, nullptr);
  }
};

TEST_F(ApplicationDevmodeTest, DocumentPropertiesMergesTheApplicationsDevmodeThroughThePlugin) {
  std::vector<BYTE> application = DriverDefault();
  ASSERT_EQ(application.size(),
            static_cast<size_t>(DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0)));
  EXPECT_TRUE(IsPrivateDevmodeValid(Public(application)));
  EXPECT_NE(Key(Public(application), kMediaTypeKey), kPhotoGloss);
  SetKey(Public(application), kMediaTypeKey, kPhotoGloss);
  Public(application)->dmCopies = 3;
  Public(application)->dmICMIntent = 3;
  Public(application)->dmColor = kMonochrome;
  Public(application)->dmFields |= DM_COPIES | DM_ICMINTENT | DM_COLOR;

  std::vector<BYTE> merged(application.size());
  ASSERT_EQ(
      DocumentPropertiesW(nullptr, printer, u"LX44", Public(merged), Public(application), DM_IN_BUFFER | DM_OUT_BUFFER),
      IDOK);
  EXPECT_EQ(Public(merged)->dmCopies, 3);
  EXPECT_EQ(Public(merged)->dmICMIntent, 3u);
  EXPECT_NE(Public(merged)->dmFields & DM_ICMINTENT, 0u);
  // A field the driver does not take over from an application tells the settings: colour.
  EXPECT_EQ(Public(merged)->dmColor, kColour);
  EXPECT_TRUE(IsPrivateDevmodeValid(Public(merged)));
  EXPECT_EQ(Key(Public(merged), kMediaTypeKey), kPhotoGloss);
  // The application's public choices are the block's settings too.
  EXPECT_EQ(PrivateDmOfDevmode(Public(merged))->lPublicCopies, 3);

  // Without the input buffer flag the driver's default comes out.
  std::vector<BYTE> fresh(application.size());
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer, u"LX44", Public(fresh), Public(application), DM_OUT_BUFFER), IDOK);
  EXPECT_NE(Key(Public(fresh), kMediaTypeKey), kPhotoGloss);
}

// A data file step failing anywhere in DocumentPropertiesW either changes nothing or fails the call
// with a last error and the application's buffer untouched: a plug-in that cannot give its default
// devmode part is such a failure, never a success with a devmode made without it.
TEST_F(ApplicationDevmodeTest, AFailedReadOfTheDefaultDevmodeFailsDocumentProperties) {
  // The defaults are written by a model of the printer, thousands of reads: a sample of them fails.
  constexpr uint64_t kSampledReads = 150;
  const std::vector<BYTE> whole = DriverDefault();
  int failed = 0;
  standin::testing::FailEachCallInTurn(
      standin::FaultKind::kDataStep,
      [&](uint64_t nth) {
        const std::vector<BYTE> untouched(whole.size(), 0xCD);
        std::vector<BYTE> out = untouched;
        SetLastError(ERROR_SUCCESS);
        LONG answer = 0;
        DWORD error = ERROR_SUCCESS;
        {
          const standin::testing::ArmedFault fault(standin::FaultKind::kDataStep, nth);
          answer = DocumentPropertiesW(nullptr, printer, u"LX44", Public(out), nullptr, DM_OUT_BUFFER);
          error = GetLastError();
        }
        if (answer == IDOK) {
          EXPECT_EQ(out, whole);
          return;
        }
        EXPECT_NE(nth, 0u);
        ++failed;
        EXPECT_LT(answer, 0);
        EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(out, untouched);
      },
      kSampledReads);
  EXPECT_GT(failed, 0);
}

TEST_F(ApplicationDevmodeTest, CreatingADeviceContextHandsThePlatformTheDriversDevmode) {
  struct Case {
    const char* name;
    bool withDriverParts;  // the application's devmode came from the driver
    SHORT paperSize;
    SHORT copies;
  };
  for (const Case& c : {Case{"valid", true, kLetter, 2}, Case{"without driver parts", false, kLetter, 4},
                        Case{"custom page size", true, kUserSize, 1}}) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> application = DriverDefault();
    SetKey(Public(application), kMediaTypeKey, kPhotoGloss);
    if (!c.withDriverParts) {
      application.resize(sizeof(DEVMODEW));
      Public(application)->dmDriverExtra = 0;
    }
    Public(application)->dmCopies = c.copies;
    Public(application)->dmPaperSize = c.paperSize;
    Public(application)->dmFields |= DM_COPIES | DM_PAPERSIZE;
    if (c.paperSize == kUserSize) {
      Public(application)->dmPaperWidth = 5000;
      Public(application)->dmPaperLength = 7000;
      Public(application)->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    }

    int result = 0;
    DEVMODEW* used = CreateDc(Public(application), &result);
    EXPECT_EQ(result, DOCUMENTEVENT_SUCCESS);
    ASSERT_NE(used, nullptr);
    ASSERT_NE(used, Public(application));
    EXPECT_TRUE(IsPrivateDevmodeValid(used));
    EXPECT_EQ(used->dmCopies, c.copies);
    EXPECT_EQ(used->dmPaperSize, c.paperSize);
    if (c.paperSize == kUserSize) {
      EXPECT_EQ(used->dmPaperWidth, 5000);
      EXPECT_EQ(used->dmPaperLength, 7000);
    }
    // The block's settings: the application's own when it brought them, the driver's default else.
    EXPECT_EQ(Key(used, kMediaTypeKey) == kPhotoGloss, c.withDriverParts);
    EndCreateDc(used);
  }
}

// An oversize paper is for applications, which ask for it by the paper number the driver reports
// beside its name: the device context's devmode then carries the paper's own size, no margins of
// its own and the oversize margin layout, the margins lying outside the page.
TEST_F(ApplicationDevmodeTest, AnOversizePaperAskedForByItsNumberIsLaidOutOversize) {
  const int count = DeviceCapabilitiesW(u"LX44", nullptr, DC_PAPERS, nullptr, nullptr);
  ASSERT_GT(count, 0);
  std::vector<WORD> numbers(static_cast<size_t>(count));
  std::vector<WCHAR> names(static_cast<size_t>(count) * 64);
  ASSERT_EQ(DeviceCapabilitiesW(u"LX44", nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(numbers.data()), nullptr), count);
  ASSERT_EQ(DeviceCapabilitiesW(u"LX44", nullptr, DC_PAPERNAMES, names.data(), nullptr), count);
  const struct {
    const char16_t* paper;
    int64_t width;
    int64_t length;
    int64_t margin;
    const char16_t* layout;
  } cases[] = {{u"Oversize: A4", 210000, 297000, 0, u"OVERSIZE"}, {u"A4", 210000, 297000, 15000, u"STANDARD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.paper, c.paper + std::char_traits<char16_t>::length(c.paper)));
    size_t found = numbers.size();
    for (size_t index = 0; index < numbers.size(); ++index) {
      if (std::u16string(&names[index * 64]) == c.paper) found = index;
    }
    ASSERT_LT(found, numbers.size());
    std::vector<BYTE> application = DriverDefault();
    Public(application)->dmPaperSize = static_cast<SHORT>(numbers[found]);
    Public(application)->dmFields |= DM_PAPERSIZE;
    int result = 0;
    DEVMODEW* used = CreateDc(Public(application), &result);
    EXPECT_EQ(result, DOCUMENTEVENT_SUCCESS);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->dmPaperSize, static_cast<SHORT>(numbers[found]));
    EXPECT_EQ(Key(used, kPaperWidthKey), c.width);
    EXPECT_EQ(Key(used, kPaperLengthKey), c.length);
    for (const DWORD margin : kMarginKeys) EXPECT_EQ(Key(used, margin), c.margin) << margin;
    EXPECT_EQ(Text(used, kMarginLayoutKey), c.layout);
    EndCreateDc(used);
  }
}

TEST_F(ApplicationDevmodeTest, TheDriversEventFilterIsAskedWithAShortListFirst) {
  std::vector<BYTE> block(offsetof(DOCEVENT_FILTER, aDocEventCall) + 4 * sizeof(DWORD), 0);
  auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(block.data());
  filter->cbSize = static_cast<UINT>(block.size());
  filter->cElementsAllocated = 2;
  EXPECT_EQ(DocumentEvent(printer, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, filter->cbSize, filter),
            DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(filter->cElementsNeeded, 4u);
  EXPECT_EQ(filter->cElementsReturned, 0u);
  filter->cElementsAllocated = 4;
  EXPECT_EQ(DocumentEvent(printer, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, filter->cbSize, filter),
            DOCUMENTEVENT_SUCCESS);
  ASSERT_EQ(filter->cElementsReturned, 4u);
  EXPECT_EQ(std::vector<DWORD>(filter->aDocEventCall, filter->aDocEventCall + 4), (std::vector<DWORD>{1, 2, 3, 4}));
  // An event the driver did not list never reaches it.
  constexpr int kStartDocPre = 5;
  EXPECT_EQ(DocumentEvent(printer, nullptr, kStartDocPre, 0, nullptr, 0, nullptr), DOCUMENTEVENT_UNSUPPORTED);
  // A resetting device context whose devmode is missing fails.
  DEVMODEW* none = nullptr;
  DEVMODEW* used = nullptr;
  EXPECT_EQ(DocumentEvent(printer, nullptr, DOCUMENTEVENT_RESETDCPRE, sizeof(none), &none, sizeof(used), &used),
            DOCUMENTEVENT_FAILURE);
  EXPECT_EQ(used, nullptr);
}

}  // namespace
