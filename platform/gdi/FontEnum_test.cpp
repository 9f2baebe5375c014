/*
 * Runs font enumeration and device capability queries through the GDI calls, on screen and printer
 * contexts. The Collect callback copies what each enumeration hands it into a vector whose address
 * travels in the LPARAM, so the tests compare plain values once the enumeration is over. Because
 * the installed fonts differ by machine, expectations are mostly drawn from a first enumeration
 * instead of naming families. Fonts given to a printer are set by printer name, outside any
 * context, so the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "standin/PrinterFonts.h"
#include "standin/PrinterNames.h"
#include "windows.h"
#include "wingdi_font.h"

namespace {

// GDI's tests install no printers and load no spooler: every name is a printer's here.
const bool g_everyNameAPrinter = (standin::SetPrinterNameCheck([](LPCWSTR) -> DWORD { return ERROR_SUCCESS; }), true);

struct Seen {
  std::u16string face;
  std::u16string fullName;
  std::u16string style;
  std::u16string script;
  LONG weight;
  DWORD type;
  DWORD ntmFlags;
};

// The casts read past the base structures, so this callback suits only enumerations that pass the
// extended ones. Returning 1 asks for the next font.
int CALLBACK Collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM out) {
  const auto* ex = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
  const auto* tm = reinterpret_cast<const NEWTEXTMETRICEXW*>(metrics);
  reinterpret_cast<std::vector<Seen>*>(out)->push_back(
      {font->lfFaceName, ex->elfFullName, ex->elfStyle, ex->elfScript, font->lfWeight, type, tm->ntmTm.ntmFlags});
  return 1;
}

TEST(FontEnumTest, OneRegularFacePerFamily) {
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  std::vector<Seen> families;
  // The enumeration answers the callback's last return value, so 1 here means Collect ran and was
  // not cut short.
  EXPECT_EQ(EnumFontFamiliesW(screen, nullptr, Collect, reinterpret_cast<LPARAM>(&families)), 1);
  ASSERT_FALSE(families.empty()) << "the machine has no scalable fonts";
  std::set<std::u16string> distinct;
  for (const Seen& family : families) {
    // The second member of insert's result is false when the face is already in the set, which
    // exposes a repeated family.
    EXPECT_TRUE(distinct.insert(family.face).second) << "family twice";
    EXPECT_EQ(family.type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    // Strictly less, because the name's terminating null must also fit in LF_FACESIZE characters.
    EXPECT_LT(family.face.size(), static_cast<size_t>(LF_FACESIZE));
    EXPECT_FALSE(family.fullName.empty());
    EXPECT_EQ(family.script, u"Western");
  }
  EXPECT_TRUE(DeleteDC(screen));
}

TEST(FontEnumTest, EveryStyleOfOneFamily) {
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  std::vector<Seen> families;
  EnumFontFamiliesW(screen, nullptr, Collect, reinterpret_cast<LPARAM>(&families));
  ASSERT_FALSE(families.empty());
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::u16string face = families.front().face;
  // Only a to z change, by the fixed ASCII distance of 32 (u'a', 97, becomes u'A', 65); other
  // characters stay, so the name keeps its length.
  for (char16_t& c : face) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;  // any case
  // No terminator is copied: it comes from the zeroed structure, as a face name is shorter than
  // LF_FACESIZE.
  std::copy(face.begin(), face.end(), wanted.lfFaceName);
  std::vector<Seen> styles;
  EnumFontFamiliesExW(screen, &wanted, Collect, reinterpret_cast<LPARAM>(&styles), 0);
  ASSERT_FALSE(styles.empty());
  for (const Seen& style : styles) EXPECT_EQ(style.face, families.front().face);
  // The family's own entry is its most regular face.
  EXPECT_EQ(styles.front().style, families.front().style);
  DeleteDC(screen);
}

TEST(FontEnumTest, PrinterContextOffersTheSameFontsAndCallbackStops) {
  HDC printer = CreateDCW(u"WINSPOOL", u"Plotter", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesW(
                printer, nullptr,
                [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count) -> int {
                  ++*reinterpret_cast<int*>(count);
                  // The 0 ends the enumeration after the first font and becomes its result, which
                  // is why the counter stays at 1.
                  return 0;
                },
                reinterpret_cast<LPARAM>(&calls)),
            0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(DeleteDC(printer));
  // The first deletion retired the handle, so a second one fails, and the enumeration below
  // answers 0 without calling back.
  EXPECT_FALSE(DeleteDC(printer));
  std::vector<Seen> none;
  EXPECT_EQ(EnumFontFamiliesW(printer, nullptr, Collect, reinterpret_cast<LPARAM>(&none)), 0);
  EXPECT_TRUE(none.empty());
}

TEST(FontEnumTest, APrintersOwnFontsComeAfterTheMachinesAsDeviceFonts) {
  standin::SetPrinterDeviceFonts(u"Plotter", {u"Stick", u"Roman 8"});
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  // Spelled in capitals, unlike the name the fonts were set under, so the match must ignore case.
  HDC plotter = CreateDCW(u"WINSPOOL", u"PLOTTER", nullptr, nullptr);
  HDC other = CreateDCW(u"WINSPOOL", u"Other", nullptr, nullptr);
  std::vector<Seen> onScreen;
  std::vector<Seen> onPlotter;
  std::vector<Seen> onOther;
  EnumFontFamiliesW(screen, nullptr, Collect, reinterpret_cast<LPARAM>(&onScreen));
  EnumFontFamiliesW(plotter, nullptr, Collect, reinterpret_cast<LPARAM>(&onPlotter));
  EnumFontFamiliesW(other, nullptr, Collect, reinterpret_cast<LPARAM>(&onOther));
  // With N fonts on the screen, the plotter lists the same N at 0 to N-1, then Stick at N and
  // Roman 8 at N+1. The assertion has to stop the test on a mismatch, since the indexing below
  // relies on that size.
  ASSERT_EQ(onPlotter.size(), onScreen.size() + 2);
  EXPECT_EQ(onOther.size(), onScreen.size());
  for (size_t i = 0; i < onScreen.size(); ++i) EXPECT_EQ(onPlotter[i].type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  const Seen& stick = onPlotter[onScreen.size()];
  EXPECT_EQ(stick.face, u"Stick");
  EXPECT_EQ(stick.fullName, u"Stick");
  EXPECT_EQ(stick.type, static_cast<DWORD>(DEVICE_FONTTYPE));
  EXPECT_EQ(onPlotter.back().face, u"Roman 8");
  // One family by name.
  std::vector<Seen> roman;
  EnumFontFamiliesW(plotter, u"roman 8", Collect, reinterpret_cast<LPARAM>(&roman));
  ASSERT_EQ(roman.size(), 1u);
  EXPECT_EQ(roman.front().type, static_cast<DWORD>(DEVICE_FONTTYPE));
  standin::ClearPrinterDeviceFonts();
  EXPECT_TRUE(standin::PrinterDeviceFonts(u"Plotter").empty());
  for (HDC dc : {screen, plotter, other}) DeleteDC(dc);
}

TEST(DeviceCapsTest, PixelsPerInchOfTheScreenAndOfAPrinter) {
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  HDC printer = CreateDCW(u"WINSPOOL", u"Plotter", nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(printer, 0), 0);
  DeleteDC(printer);
  DeleteDC(screen);
  // A deleted context answers 0 instead of its former 96.
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 0);
}

}  // namespace
