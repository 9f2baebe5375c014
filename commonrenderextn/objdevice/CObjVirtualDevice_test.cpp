#include "commonrenderextn/objdevice/CObjVirtualDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/objdevice/IObjDeviceJob.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::Visible;

// A job described field by field: a letter page at 300 dpi, not turned, in colour.
class FakeDeviceJob : public IObjDeviceJob {
 public:
  ILanguageJob* LanguageJob() override { return &language; }
  DWORD GetPageRotationAngle() override {
    switch (language.rotation) {
      case 3:
        return 90;
      case 4:
        return 180;
      case 6:
        return 270;
      default:
        return 0;
    }
  }
  bool IsGrayscale() override { return grayscale; }
  LONG GetSurfaceResolution() override { return surfaceResolution; }

  langtest::FakeJob language;
  bool grayscale = false;
  LONG surfaceResolution = 300;
};

// The page start of the first page of that job: plot set-up in the vector language, the pattern
// reference point, the page's image-data configuration, ROP and motion in the raster language, the
// input window and line attributes, and the transparent colour of the page.
std::string FirstPageStart() {
  return Esc("%1B") + "BP5,1INWU0NP256PS11179,8639RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300MC1,0PE<=" +
         Bytes({0xBF, 0xBF}) + ";AC0,0" + Esc("%1A") + Esc("*p0x0Y") + Esc("*pR") + Esc("*v6W") +
         Bytes({0x00, 0x03, 0x08, 0x08, 0x08, 0x08}) + Esc("*v1N") + Esc("*l240O") + Esc("&a0N") + Esc("%1B") +
         "IW0,0,2549,3299LA1,4LA2,4" + Esc("%1A") + Esc("*v5a3b4cP");
}

class ObjVirtualDeviceTest : public ::testing::Test {
 protected:
  ObjVirtualDeviceTest() {
    auto owned = std::make_unique<FakeDeviceJob>();
    job = owned.get();
    device = std::make_unique<CObjVirtualDevice>(std::move(owned));
    device->SetDataDump(&sink.dump);
  }

  // A started page with one band over it, its bytes taken.
  void StartPage() {
    ASSERT_TRUE(device->StartPage(1));
    device->SetBandRect(RECTL{0, 0, 2550, 3300});
    sink.Take();
  }

  std::string Take() { return sink.Take(); }

  static bool Logged(const std::u16string& message, const std::u16string& where) {
    bool found = false;
    for (const auto& record : zlogtest::TakeProcessLog()) {
      found |= record.message == message && record.classAndMethod == where;
    }
    return found;
  }

  FakeDeviceJob* job = nullptr;
  langtest::RecordingSink sink;
  std::unique_ptr<CObjVirtualDevice> device;
};

TEST_F(ObjVirtualDeviceTest, FirstPageStartsWithThePlotSetUpInBothLanguages) {
  EXPECT_EQ(device->GetCaps(), 0x1FFu);
  EXPECT_FALSE(device->IsPageStarted());
  ASSERT_TRUE(device->StartPage(1));
  EXPECT_TRUE(device->IsPageStarted());
  EXPECT_EQ(Visible(Take()), Visible(FirstPageStart()));
}

TEST_F(ObjVirtualDeviceTest, NoPageStartsWithoutJobSettings) {
  CObjVirtualDevice bare(static_cast<CJobSettings*>(nullptr));
  bare.SetDataDump(&sink.dump);
  EXPECT_FALSE(bare.StartPage(1));
  EXPECT_FALSE(bare.IsPageStarted());
  EXPECT_EQ(Take(), "");
}

TEST_F(ObjVirtualDeviceTest, PageEndsByTheEjectTheFlagsAskFor) {
  struct Case {
    DWORD copies;
    BOOL removeMargin;
    BOOL printArea;
    std::string expected;
  };
  const Case cases[] = {
      {1, FALSE, FALSE, Esc("%1B") + "PG1;"},
      {1, FALSE, TRUE, Esc("%1B") + "PG;"},
      {1, TRUE, FALSE, ""},
      {1, TRUE, TRUE, ""},
      {32767, FALSE, FALSE, Esc("%1B") + "PG1;"},
  };
  for (const Case& c : cases) {
    StartPage();
    EXPECT_TRUE(device->EndPage(c.copies, c.removeMargin, c.printArea));
    EXPECT_EQ(Visible(Take()), Visible(c.expected)) << c.copies << " " << c.removeMargin << " " << c.printArea;
  }
}

TEST_F(ObjVirtualDeviceTest, CopiesOutOfRangeAbortThePlot) {
  for (DWORD copies : {0u, 32768u, 0x80000000u, 0xFFFFFFFFu}) {
    StartPage();
    zlogtest::TakeProcessLog();
    EXPECT_TRUE(device->EndPage(copies, FALSE, FALSE));
    EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + ";BP4,0PG;")) << copies;
    EXPECT_TRUE(Logged(u"numberOfCopies is out of range (<=0 or >32767), so Sending abort command",
                       u"CMetaLang::EndPage"))
        << copies;
  }
}

}  // namespace
