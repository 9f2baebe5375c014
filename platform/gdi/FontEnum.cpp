// Font-family enumeration over the machine's scalable fonts (as fontconfig lists them), on the
// screen's and printers' device contexts. Every scalable font counts as a TrueType font, on the
// screen and on printers alike; a printer's context offers after them the device fonts the printer
// has of its own (standin/PrinterFonts.h).

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CodePage.h"
#include "DeviceContext.h"
#include "FontconfigHolders.h"
#include "standin/PrinterFonts.h"
#include "winbase.h"
#include "wingdi_font.h"

using standin::HeldFcConfig;
using standin::HeldFcFontSet;
using standin::HeldFcObjectSet;
using standin::HeldFcPattern;
using standin::crt::CodePage;

namespace {

// Reported as the script of each font, whatever characters the font covers.
constexpr WCHAR kWesternScript[] = u"Western";

// What the enumeration keeps of a face. For machine fonts the family is not empty and is shorter
// than LF_FACESIZE, and the other names are cut to fit their fields.
struct MachineFont {
  std::u16string family;
  std::u16string style;
  std::u16string fullName;
  LONG weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
};

// Raises only a to z, so names that differ in the case of other letters count as different. The
// sort and Enumerate must fold names alike, or faces of one family might not end up side by side.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

std::u16string StringProperty(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  // Only the first value is read, so a face with several family names is listed under the first.
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return CodePage::Utf8ToUtf16(reinterpret_cast<const char*>(value));
}

// The platform's weight scale from fontconfig's.
LONG WeightOf(FcPattern* pattern) {
  int weight = FC_WEIGHT_REGULAR;
  // The preset regular weight stays when the property is missing.
  FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
  const double openType = FcWeightToOpenTypeDouble(weight);
  return openType > 0 ? static_cast<LONG>(openType) : FW_NORMAL;
}

// How far a style is from the family's regular face (the face a family enumeration reports).
int DistanceFromRegular(const MachineFont& font) {
  // Weight counts by its distance from 400 and a slant adds 1000: bold gives 300, italic 1000 and
  // bold italic 1300, so a bold upright face comes before a regular italic one.
  return std::abs(font.weight - FW_NORMAL) + (font.italic ? 1000 : 0);
}

std::vector<MachineFont> ReadMachineFonts() {
  std::vector<MachineFont> fonts;
  // A configuration of our own, destroyed once the list is read: the list is kept for the process.
  const HeldFcConfig config(FcInitLoadConfigAndFonts());
  const HeldFcPattern pattern(FcPatternCreate());
  const HeldFcObjectSet objects(
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_SCALABLE, nullptr));
  // If any of the three could not be made, set is null and the list stays empty.
  const HeldFcFontSet set(config && pattern && objects ? FcFontList(config.get(), pattern.get(), objects.get())
                                                       : nullptr);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcPattern* face = set->fonts[i];
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    MachineFont font;
    font.family = StringProperty(face, FC_FAMILY);
    // A longer name would be cut in lfFaceName, and the cut name would not find the family when
    // passed back.
    if (font.family.empty() || font.family.size() >= LF_FACESIZE) continue;
    font.style = StringProperty(face, FC_STYLE).substr(0, LF_FACESIZE - 1);
    font.fullName = StringProperty(face, FC_FULLNAME).substr(0, LF_FULLFACESIZE - 1);
    if (font.fullName.empty()) font.fullName = (font.family + u" " + font.style).substr(0, LF_FULLFACESIZE - 1);
    font.weight = WeightOf(face);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);
    font.italic = slant != FC_SLANT_ROMAN;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
    font.fixedPitch = spacing == FC_MONO || spacing == FC_CHARCELL;
    fonts.push_back(std::move(font));
  }
  // Families in name order, each starting with its regular face.
  std::sort(fonts.begin(), fonts.end(), [](const MachineFont& a, const MachineFont& b) {
    const std::u16string familyA = Upper(a.family), familyB = Upper(b.family);
    if (familyA != familyB) return familyA < familyB;
    if (DistanceFromRegular(a) != DistanceFromRegular(b)) return DistanceFromRegular(a) < DistanceFromRegular(b);
    return a.style < b.style;
  });
  return fonts;
}

const std::vector<MachineFont>& MachineFonts() {
  // Read on the first call and then kept, so fonts installed later are not seen by this process.
  static const std::vector<MachineFont> fonts = ReadMachineFonts();
  return fonts;
}

BYTE FamilyBitsOf(const MachineFont& font) {
  const std::u16string name = Upper(font.family);
  // The order of the tests decides mixed names: one with both SANS and MONO is FF_MODERN, and one
  // with both SANS and SERIF is FF_SWISS. A name without a hint counts as FF_SWISS.
  if (font.fixedPitch || name.find(u"MONO") != std::u16string::npos) return FF_MODERN;
  if (name.find(u"SANS") != std::u16string::npos) return FF_SWISS;
  if (name.find(u"SERIF") != std::u16string::npos) return FF_ROMAN;
  return FF_SWISS;
}

void CopyText(WCHAR* field, size_t capacity, const std::u16string& text) {
  // One place is kept for the terminator, so a text of 40 characters in a field of 32 keeps 31.
  // capacity must be at least 1.
  const size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(field, text.data(), length * sizeof(WCHAR));
  field[length] = 0;
}

void Describe(const MachineFont& font, DWORD fontType, ENUMLOGFONTEXW* logFont, NEWTEXTMETRICEXW* metrics) {
  // The sizes are nominal, on an em of 2048 units, and the same for each font; none is measured
  // from the font itself.
  constexpr LONG kEmHeight = 2048;
  *logFont = {};
  *metrics = {};
  LOGFONTW& lf = logFont->elfLogFont;
  lf.lfHeight = kEmHeight;
  lf.lfWeight = font.weight;
  lf.lfItalic = font.italic ? 1 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = static_cast<BYTE>((font.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | FamilyBitsOf(font));
  CopyText(lf.lfFaceName, LF_FACESIZE, font.family);
  CopyText(logFont->elfFullName, LF_FULLFACESIZE, font.fullName);
  CopyText(logFont->elfStyle, LF_FACESIZE, font.style);
  CopyText(logFont->elfScript, LF_FACESIZE, kWesternScript);

  NEWTEXTMETRICW& tm = metrics->ntmTm;
  tm.tmHeight = kEmHeight;
  tm.tmAscent = kEmHeight * 4 / 5;
  // Taken as the remainder, so that ascent and descent add up to the height: 2048 * 4 / 5 gives
  // 1638, which leaves 410.
  tm.tmDescent = kEmHeight - tm.tmAscent;
  tm.tmAveCharWidth = kEmHeight / 2;
  tm.tmMaxCharWidth = kEmHeight;
  tm.tmWeight = font.weight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic;
  // The low bit is set for a variable-pitch font.
  tm.tmPitchAndFamily =
      static_cast<BYTE>((font.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                        (fontType == DEVICE_FONTTYPE ? TMPF_DEVICE : TMPF_VECTOR | TMPF_TRUETYPE) | FamilyBitsOf(font));
  tm.tmCharSet = ANSI_CHARSET;
  // An upright face below FW_BOLD counts as regular, even at weight 600; a bold italic one gets
  // both other flags.
  tm.ntmFlags = (font.italic ? NTM_ITALIC : 0) | (font.weight >= FW_BOLD ? NTM_BOLD : 0) |
                (!font.italic && font.weight < FW_BOLD ? NTM_REGULAR : 0);
  tm.ntmSizeEM = kEmHeight;
  tm.ntmCellHeight = kEmHeight;
  tm.ntmAvgWidth = kEmHeight / 2;
}

// Every family (empty face) or every style of one family, to the callback.
int Enumerate(HDC hdc, const std::u16string& face, BYTE charSet, FONTENUMPROCW proc, LPARAM lParam) {
  const DeviceContext* context = DeviceContext::Find(hdc);
  if (context == nullptr || proc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Fonts are offered in ANSI_CHARSET only, so a request for another set finds nothing and returns
  // 0 without setting an error.
  if (charSet != ANSI_CHARSET && charSet != DEFAULT_CHARSET) return 0;
  const std::u16string wanted = Upper(face);
  // The machine's fonts, then a printer's own.
  std::vector<std::pair<const MachineFont*, DWORD>> offered;
  for (const MachineFont& font : MachineFonts()) offered.emplace_back(&font, TRUETYPE_FONTTYPE);
  std::vector<MachineFont> deviceFonts;
  if (context->GetKind() == DeviceContext::Kind::kPrinter) {
    for (const std::u16string& name : standin::PrinterDeviceFonts(context->DeviceName())) {
      MachineFont device;
      device.family = device.fullName = name;
      device.style = u"Regular";
      device.fixedPitch = true;
      deviceFonts.push_back(device);
    }
  }
  // Runs once deviceFonts is complete: push_back may move its elements, and pointers taken earlier
  // would dangle.
  for (const MachineFont& font : deviceFonts) offered.emplace_back(&font, DEVICE_FONTTYPE);
  std::u16string previousFamily;
  DWORD previousType = 0;
  int last = 0;
  for (const auto& [font, fontType] : offered) {
    const std::u16string family = Upper(font->family);
    // The type is compared too, so a printer font still appears when it shares its name with the
    // machine family just before it.
    const bool sameFamily = family == previousFamily && fontType == previousType;
    // Without a wanted name, only the first face of each run passes, which the sort made the one
    // nearest to regular. With a name, each face of that family passes.
    if (wanted.empty() ? sameFamily : family != wanted) continue;
    previousFamily = family;
    previousType = fontType;
    ENUMLOGFONTEXW logFont;
    NEWTEXTMETRICEXW metrics;
    Describe(*font, fontType, &logFont, &metrics);
    // NEWTEXTMETRICEXW begins with the fields of a TEXTMETRICW, so the callback can read the
    // common part for either font type.
    last = proc(&logFont.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&metrics), fontType, lParam);
    // A zero from the callback ends the enumeration and becomes the result. Otherwise the result
    // is the callback's last answer, or 0 when nothing matched.
    if (last == 0) break;
  }
  return last;
}

std::u16string FaceOf(const WCHAR* face, size_t capacity) {
  std::u16string text;
  // The bound stops the read when lfFaceName fills its field without a terminator. A null face
  // gives an empty text, which asks for all families.
  for (size_t i = 0; face != nullptr && i < capacity && face[i] != 0; ++i) text.push_back(face[i]);
  return text;
}

}  // namespace

extern "C" {

int WINAPI EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD dwFlags) {
  // A null LOGFONT asks for the same as an empty face name in DEFAULT_CHARSET.
  const std::u16string face = lpLogfont ? FaceOf(lpLogfont->lfFaceName, LF_FACESIZE) : std::u16string();
  return Enumerate(hdc, face, lpLogfont ? lpLogfont->lfCharSet : DEFAULT_CHARSET, lpProc, lParam);
}

int WINAPI EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  return Enumerate(hdc, FaceOf(lpLogfont, LF_FACESIZE), DEFAULT_CHARSET, lpProc, lParam);
}

}  // extern "C"
