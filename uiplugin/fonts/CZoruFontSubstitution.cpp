/*
 * Pairs the screen's TrueType fonts with the printer's device fonts by position: a choice holds an
 * index into each of two lists, not names. Initialisation fills both lists, and the escape modes
 * then move the choices between the core driver's table, this object and the page. Names are
 * turned into indices on reading and back into names on writing, so the choices hold only as long
 * as the lists keep their order. A change flag, set when choices are handed over, decides whether
 * a write does anything.
 */
#include "uiplugin/fonts/CZoruFontSubstitution.h"

#include <printoem.h>
#include <winuser.h>

#include <set>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "common/identity/FontEnumRequest.h"
#include "common/ownership/GdiObjects.h"
#include "common/ownership/LocalBlock.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// Device fonts are taken when they are neither TrueType nor offered by the screen as well.
constexpr DWORD kExcludedDeviceFonts = TRUETYPE_FONTTYPE | FontEnumSkipScreenFonts;

}  // namespace

DWORD CZoruFontSubstitution::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader* reader) {
  // The base keeps the worker and the class id, and cannot fail.
  static_cast<void>(CZoruFeature::FeatureInit(worker, classId, reader));
  // The set drops repeated face names and sorts the rest, which gives each font a fixed index.
  std::set<std::u16string> trueTypeFonts;
  FontEnumRequest request{TRUETYPE_FONTTYPE, 0, &trueTypeFonts};
  int enumerated = 0;
  {
    ScreenDC screen(GetDC(nullptr));
    if (screen) {
      enumerated = EnumFontFamiliesW(screen.get(), nullptr, CZoruCommonAPIs::EnumFontTypeCallback,
                                     reinterpret_cast<LPARAM>(&request));
    }
  }
  // Without a screen DC the count is still 0, so that case ends here as well.
  if (enumerated == 0 || trueTypeFonts.empty()) return ZORU_FAILURE;
  m_trueTypeFonts.assign(trueTypeFonts.begin(), trueTypeFonts.end());
  // This step asks the worker for names, so the base must have stored the worker first; its
  // failure becomes the result of the whole initialisation.
  return DWFillUpOptionInfoMap();
}

DWORD CZoruFontSubstitution::DWFillUpOptionInfoMap() {
  constexpr WCHAR kMethod[] = u"CZoruFontSubstitution::DWFillUpOptionInfoMap";
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  LPWSTR driverText = nullptr;
  const DWORD driverRead = m_pConfigWorker->GetDriverName(&driverText);
  // The block is taken over before the status is looked at, so the early returns release it too.
  const LocalBlock driverName(driverText);
  if (driverRead != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker->GetDriverName failed");
    return ZORU_FAILURE;
  }
  LPWSTR printerText = nullptr;
  const DWORD printerRead = m_pConfigWorker->GetPrinterName(&printerText);
  const LocalBlock printerName(printerText);
  if (printerRead != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker->GetPrinterName failed");
    return ZORU_FAILURE;
  }
  WCHAR noSubstitution[MAX_PATH] = {};
  const DWORD stringId = NoSubstitutionString;
  // An unknown string id leaves the entry's name empty.
  static_cast<void>(CStringLocalize::LoadLocalizedString(&stringId, noSubstitution));
  noSubstitution[MAX_PATH - 1] = 0;
  // Assigning drops the list of an earlier call and puts the "no substitution" text at index 0,
  // the index that saving treats specially.
  m_deviceFonts.assign(1, noSubstitution);
  std::set<std::u16string> deviceFonts;
  FontEnumRequest request{DEVICE_FONTTYPE, kExcludedDeviceFonts, &deviceFonts};
  MemoryDC printer(CreateDCW(BlockAs<WCHAR>(driverName), BlockAs<WCHAR>(printerName), nullptr, nullptr));
  // A printer DC that cannot be made, or an enumeration that returns 0, is no failure: the list
  // then has entry 0 alone.
  if (printer && EnumFontFamiliesW(printer.get(), nullptr, CZoruCommonAPIs::EnumFontTypeCallback,
                                   reinterpret_cast<LPARAM>(&request)) != 0) {
    // The set's order carries over: a printer with Stick and Roman 8 gets Roman 8 at index 1 and
    // Stick at index 2.
    m_deviceFonts.insert(m_deviceFonts.end(), deviceFonts.begin(), deviceFonts.end());
  }
  return ZORU_SUCCESS;
}

DWORD CZoruFontSubstitution::OnNotify(DWORD) {
  ShowNotice(CaptionString, WhereString);
  return ZORU_SUCCESS;
}

DWORD CZoruFontSubstitution::EscapeSubFeature(DWORD, DWORD mode, void* in, void* out) {
  switch (mode) {
    case ModeTrueTypeCount:
      if (out == nullptr) {
        Refuse(u"CZoruFontSubstitution::EscapeSubFeature", __LINE__, ERROR_INVALID_DATA,
               u"pvOutputEscapeData is invalid");
        return ZORU_FAILURE;
      }
      *static_cast<int*>(out) = static_cast<int>(m_trueTypeFonts.size());
      return ZORU_SUCCESS;
    case ModeReadFromCoreDriver:
      // A null pointer needs no check here, since the four methods called below each refuse it
      // themselves.
      return DWInitCurrentSelectedOptions(static_cast<IPrintCoreHelper*>(in));
    case ModeWriteToCoreDriver:
      return DWSaveCurrentSelectedOptions(static_cast<IPrintCoreHelper*>(in));
    case ModeGetLists:
      return DWGetCurrentSelectedOptions(static_cast<FontSubstitutionLists*>(out));
    case ModeSetChoices:
      return DWSetCurrentSelectedOptions(static_cast<const FontSubstitutionChoices*>(in));
    default:
      return ZORU_FAILURE;
  }
}

DWORD CZoruFontSubstitution::DWInitCurrentSelectedOptions(IPrintCoreHelper* helper) {
  if (helper == nullptr) {
    Refuse(u"CZoruFontSubstitution::DWInitCurrentSelectedOptions", __LINE__, ERROR_INVALID_DATA,
           u"pPrintCoreHelper is invalid");
    return ZORU_FAILURE;
  }
  // Turns the driver's names into indices: if font 0 prints as the device font at index 2, the
  // pair {0, 2} is added. A name that matches no entry adds nothing. The change flag is left
  // alone, so reading by itself causes no later write.
  for (size_t trueType = 0; trueType < m_trueTypeFonts.size(); ++trueType) {
    PCWSTR device = nullptr;
    if (FAILED(helper->GetFontSubstitution(m_trueTypeFonts[trueType].c_str(), &device)) || device == nullptr) {
      continue;
    }
    for (size_t entry = 0; entry < m_deviceFonts.size(); ++entry) {
      if (m_deviceFonts[entry] == device) m_choices.emplace(static_cast<int>(trueType), static_cast<int>(entry));
    }
  }
  return ZORU_SUCCESS;
}

// Lends pointers to the members instead of copying them: the caller sees later changes, and the
// pointers hold only while this object lives.
DWORD CZoruFontSubstitution::DWGetCurrentSelectedOptions(FontSubstitutionLists* lists) {
  if (lists == nullptr) {
    Refuse(u"CZoruFontSubstitution::DWGetCurrentSelectedOptions", __LINE__, ERROR_INVALID_DATA,
           u"pCurrentSelectedOptionSettings is invalid");
    return ZORU_FAILURE;
  }
  *lists = {&m_trueTypeFonts, &m_deviceFonts, &m_choices};
  return ZORU_SUCCESS;
}

DWORD CZoruFontSubstitution::DWSetCurrentSelectedOptions(const FontSubstitutionChoices* choices) {
  if (choices == nullptr) {
    Refuse(u"CZoruFontSubstitution::DWSetCurrentSelectedOptions", __LINE__, ERROR_INVALID_DATA,
           u"pAltertedFeatures is invalid");
    return ZORU_FAILURE;
  }
  // Replaces the whole set of choices; a font missing from the new one is not written by the next
  // save.
  m_choices = *choices;
  m_dwChanged = 1;
  return ZORU_SUCCESS;
}

DWORD CZoruFontSubstitution::DWSaveCurrentSelectedOptions(IPrintCoreHelper* helper) {
  constexpr WCHAR kMethod[] = u"CZoruFontSubstitution::DWSaveCurrentSelectedOptions";
  if (helper == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPrintCoreHelper is invalid");
    return ZORU_FAILURE;
  }
  // Choices that were only read stay in place here and the driver is not called.
  if (m_dwChanged == 0) return ZORU_SUCCESS;
  for (const auto& [trueType, device] : m_choices) {
    // The indices come from the caller, so each pair is checked against the lists. With three
    // device entries, 0 to 2 pass; a pair outside is skipped and the others are still written.
    if (trueType < 0 || device < 0 || static_cast<size_t>(trueType) >= m_trueTypeFonts.size() ||
        static_cast<size_t>(device) >= m_deviceFonts.size()) {
      continue;
    }
    const std::u16string& trueTypeName = m_trueTypeFonts[static_cast<size_t>(trueType)];
    // Entry 0 is a text for the user, not a font, so a null name is passed to take the
    // substitution away.
    PCWSTR deviceName = device == 0 ? nullptr : m_deviceFonts[static_cast<size_t>(device)].c_str();
    // A refused font is logged and the loop goes on with the next one.
    if (FAILED(helper->SetFontSubstitution(trueTypeName.c_str(), deviceName))) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                  u"pPrintCoreHelper->SetFontSubstitution() failed for sub feature: %s", trueTypeName.c_str());
    }
  }
  DWORD written = 0;
  DWORD result = 0;
  if (FAILED(helper->SetOptions(nullptr, 0, TRUE, nullptr, 0, &written, &result))) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"pPrintCoreHelper->SetOptions() failed");
  }
  // With the flag back at 0, another save returns early until choices are handed over again.
  m_choices.clear();
  m_dwChanged = 0;
  return ZORU_SUCCESS;
}
