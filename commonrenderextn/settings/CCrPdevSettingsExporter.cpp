/*
 * Fills a _TOemPdev structure from the settings manager, key by key. Init ties the exporter to the
 * manager and activates the keys of PdevExportKeyTable; InitWithPdev, or InitWithPrinter where a
 * printer handle is needed, attaches and clears the structure; RefreshAll then walks the same
 * table. The typed Refresh methods share one pattern: CanRefresh checks the preconditions, keys
 * with a rule of their own are written here, and the rest go to the base class. Most of the keys
 * written here take a fallback when the settings hold no value.
 */
#include "commonrenderextn/settings/CCrPdevSettingsExporter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/settings/ITarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/tickets/CZoruConcreteFeatureTicketMgr.h"
#include "commonrenderextn/settings/GetMarginsFromProductData.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/settings/PdevExportKeyTable.h"
#include "commonrenderextn/settings/PdevKeyReads.h"

namespace {

// Keys with a rule of their own.
constexpr DWORD kBoolRemoveMarginBWPages = 6;
constexpr DWORD kBoolInputSourceMargins = 12;
constexpr DWORD kBool14 = 14;
constexpr DWORD kBoolRollWidthAutoRotate = 30;
constexpr DWORD kDwordAutoRotateRollWidth = 318;
constexpr DWORD kDword319 = 319;
constexpr DWORD kDword326 = 326;
constexpr DWORD kDword327 = 327;
constexpr DWORD kDwordDevmodePaperSize = 329;
constexpr DWORD kDwordMaxResolution = 332;
constexpr DWORD kDwordPreviewPixelBudget = 373;
constexpr DWORD kEnumRasterCompression = 18;
constexpr DWORD kEnumPaperCategory = 19;
constexpr DWORD kStringMargins = 11;

constexpr DWORD kDword319Factor = 254;
// The roll width for auto-rotate when the settings hold none: the 44-inch roll, in micrometres as
// the UI plug-in stores it.
constexpr DWORD kWidestRollMicrons = 1117600;

constexpr LPCWSTR kRefreshAll = u"CCrPdevSettingsExporter::RefreshAll";

// Whether the manager holds an empty text for the key, which the base refuses to copy.
bool LeftEmpty(ITarnuSettingsManager* manager, DWORD key) {
  std::u16string* text = nullptr;
  if (manager == nullptr || !manager->GetString(key, &text)) return false;
  // The answer is taken before FreeString, since the text may not be read afterwards. A null text
  // counts as not empty and, like a failed read, leaves the failure an error.
  const bool empty = text != nullptr && text->empty();
  if (text != nullptr) manager->FreeString(text);
  return empty;
}

// The base's failure for a key the table lists without a field, or for a text left empty (no PIN,
// no account id), is a step of every pass, not an error.
LONG FailureLevel(DWORD keyType, DWORD key, ITarnuSettingsManager* manager = nullptr) {
  // The text is looked up only for string keys that the table test has not already settled, so
  // callers for other types can leave out the manager.
  const bool step =
      CPdevSettingsExporter::CarriesNothing(keyType, key) || (keyType == EKeyType_String && LeftEmpty(manager, key));
  return step ? LogLevel::General : LogLevel::Error;
}

}  // namespace

CCrPdevSettingsExporter::CCrPdevSettingsExporter() : m_hPrinter(nullptr) {}

CCrPdevSettingsExporter::~CCrPdevSettingsExporter() = default;

// Runs the base Init first and tests m_pHelper only after it, because the loop that activates the
// keys goes through that pointer. False can therefore come back after the base has already been
// set up.
bool CCrPdevSettingsExporter::Init(ITarnuSettingsManager* pManager) {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::Init";
  if (!pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pTarnuSettingsManager is invalid");
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CPdevSettingsExporter::Init(pManager)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"CPdevSettingsExporter::Init() failed");
      return false;
    }
    if (!m_pHelper) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
      return false;
    }
    for (const TAnyKey& tKey : PdevExportKeyTable) m_pHelper->SetKeyActive(tKey.dwKey, tKey.dwKeyType);
    return true;
  });
}

// Clears the structure after the base has taken it, so whatever it held is lost: call this before
// the refreshes, not between them. The memset also needs _TOemPdev to stay plain data; a member
// with a constructor, such as a string, would be wrecked by it.
bool CCrPdevSettingsExporter::InitWithPdev(_TOemPdev* poempdev) {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::InitWithPdev";
  if (!poempdev) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"poempdev is invalid");
    return false;
  }
  if (!CPdevSettingsExporter::InitWithPdev(poempdev)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"CPdevSettingsExporter::Init() failed");
    return false;
  }
  // Every field the table does not reach starts at zero.
  std::memset(static_cast<void*>(poempdev), 0, sizeof(*poempdev));
  return true;
}

// The handle is stored first and stays stored even when the initialisation fails.
// RefreshInputSourceMargins opens the printer service with it, so it must stay valid until key 12
// has been refreshed.
bool CCrPdevSettingsExporter::InitWithPrinter(_TOemPdev* poempdev, HANDLE hPrinter) {
  m_hPrinter = hPrinter;
  if (!InitWithPdev(poempdev)) {
    ZLogMessage(LogLevel::Error, u"CCrPdevSettingsExporter::InitWithPrinter", __LINE__, u"Init failed ");
    return false;
  }
  return true;
}

bool CCrPdevSettingsExporter::RefreshAll() {
  if (!m_pManager) {
    Refuse(kRefreshAll, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  return CaughtAs(kRefreshAll, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // The results of single keys are dropped, so one failure does not stop the pass, and true
    // means that the walk ended, not that each field was filled. Table order matters where a rule
    // reads the structure, as RefreshEnum does with m_ePdlType.
    for (const TAnyKey& tKey : PdevExportKeyTable) RefreshValue(tKey.dwKey, tKey.dwKeyType);
    return true;
  });
}

// Once this returns true, the manager and the structure can be used without further null tests.
// where names the calling method in the log, and supportedTest is a format text whose %d takes the
// key.
bool CCrPdevSettingsExporter::CanRefresh(bool supported, LPCWSTR where, LPCWSTR supportedTest, DWORD key) {
  if (!supported) {
    ZLogMessage(LogLevel::Error, where, __LINE__, supportedTest, key);
    return false;
  }
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  if (!m_poempdev) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_poempdev is invalid");
    return false;
  }
  return true;
}

bool CCrPdevSettingsExporter::RefreshBool(DWORD key) {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::RefreshBool";
  // The guard answers false if the body throws, so trouble with one key does not end the loop in
  // RefreshAll.
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CanRefresh(IsBoolSupported(key), where, u"IsBoolSupported (%d) returned false", key)) return false;
    switch (key) {
      case kBoolRemoveMarginBWPages:
        m_poempdev->m_bRemoveMarginBWPages = ReadBoolOr(m_pManager, key, FALSE);
        return true;
      case kBoolInputSourceMargins:
        // The flag has to be stored before the call below, which reads it back from the structure
        // to decide whether there is anything to look up.
        m_poempdev->m_bInputSourceMargins = ReadBoolOr(m_pManager, key, FALSE);
        return RefreshInputSourceMargins();
      case kBool14:
        m_poempdev->m_bBorderless = ReadBoolOr(m_pManager, key, FALSE);
        return true;
      case kBoolRollWidthAutoRotate:
        m_poempdev->m_bRollWidthAutoRotate = ReadBoolOr(m_pManager, key, FALSE);
        return true;
      case EKeyBool_PreviewPassEnabled:
        m_poempdev->m_bPreviewPassEnabled = ReadBoolOr(m_pManager, key, FALSE);
        return true;
      case EKeyBool_RenderPass:
        // Unlike the other flags written here, this one falls back to TRUE, so a missing setting
        // leaves it on.
        m_poempdev->m_bRenderPass = ReadBoolOr(m_pManager, key, TRUE);
        return true;
      default:
        if (!CPdevSettingsExporter::RefreshBool(key)) {
          ZLogMessage(FailureLevel(EKeyType_Bool, key), where, __LINE__,
                      u"CPdevSettingsExporter::RefreshBool(%d) failed", key);
          return false;
        }
        return true;
    }
  });
}

// Looks up the margins of the chosen paper source. The four fields are cleared first, so that a
// switched-off flag or an early failure leaves zeros and not the margins of an earlier refresh.
bool CCrPdevSettingsExporter::RefreshInputSourceMargins() {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::RefreshBool";
  m_poempdev->m_nSourceMarginLeft = 0;
  m_poempdev->m_nSourceMarginRight = 0;
  m_poempdev->m_nSourceMarginTop = 0;
  m_poempdev->m_nSourceMarginBottom = 0;
  if (!m_poempdev->m_bInputSourceMargins) return true;

  CPrinterService printerService(m_hPrinter);
  // Initialize is called only if the service is not ready after its construction.
  if (!printerService.IsInitialized() && !printerService.Initialize()) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Initialize function failed to return the driver info structure");
    return false;
  }
  WCHAR dataFilePath[MAX_PATH] = {};
  if (printerService.DWGetZDFPath(dataFilePath) == ZORU_FAILURE) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"DWGetZDFPath function failed");
    return false;
  }
  CZoruConcreteFeatureTicketMgr dataFile;
  if (dataFile.SetTicket(dataFilePath) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"SetTicket function failed");
    return false;
  }
  DWORD source = ReadDwordOr(m_pManager, EKeyDword_PaperSourceOption, kSourceAutomatic);
  const DWORD rotation = ReadDwordOr(m_pManager, EKeyDword_Feature4311Option, 1);
  // The automatic source that turns the page by its size takes the tray's margins.
  if (source == kSourceAutomatic && rotation == kRotationOptionBySource) source = kSourceTray;
  double margins[PRODUCT_DATA_MARGIN_COUNT] = {};
  // A failed lookup is not reported: the fields keep their zeros and the method still returns
  // true, unlike the failures above.
  if (GetMarginsFromProductData(static_cast<LONG>(source), 1, 1, 1, margins) == ZORU_SUCCESS) {
    // The array is ordered top, bottom, left, right. The casts drop the fraction, so 12.9 is
    // stored as 12.
    m_poempdev->m_nSourceMarginTop = static_cast<LONG>(margins[0]);
    m_poempdev->m_nSourceMarginBottom = static_cast<LONG>(margins[1]);
    m_poempdev->m_nSourceMarginLeft = static_cast<LONG>(margins[2]);
    m_poempdev->m_nSourceMarginRight = static_cast<LONG>(margins[3]);
  }
  return true;
}

bool CCrPdevSettingsExporter::RefreshDword(DWORD key) {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::RefreshDword";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CanRefresh(IsDwordSupported(key), where, u"IsDwordSupported (%d) returned false", key)) return false;
    switch (key) {
      case EKeyDword_AppFlags:
        m_poempdev->m_dwApplicationId = ReadDwordOr(m_pManager, key, 0);
        return true;
      case kDwordAutoRotateRollWidth:
        m_poempdev->m_dwAutoRotateRollWidth = ReadDwordOr(m_pManager, key, kWidestRollMicrons);
        return true;
      case kDword319: {
        // The cast comes before the product so that it is worked out in 64 bits. A setting of
        // 20,000,000 gives 5,080,000,000, which is then held at 4,294,967,295; in 32 bits it would
        // wrap to 785,032,704.
        const unsigned long long microns =
            static_cast<unsigned long long>(ReadDwordOr(m_pManager, key, 0)) * kDword319Factor;
        m_poempdev->m_dwProductDataKey5Microns =
            static_cast<DWORD>(std::min<unsigned long long>(microns, 0xFFFFFFFFull));
        return true;
      }
      // A missing setting gives 2100 here and for the height below, not the zero that InitWithPdev
      // left.
      case kDword326:
        m_poempdev->m_dwMinScaledWidth = ReadDwordOr(m_pManager, key, 2100);
        return true;
      case kDword327:
        m_poempdev->m_dwMinScaledHeight = ReadDwordOr(m_pManager, key, 2100);
        return true;
      case kDwordDevmodePaperSize:
        // The field is 16 bits wide, so only the low half is kept: 65,537 becomes 1, the same
        // value a missing setting gives.
        m_poempdev->m_wDevmodePaperSize = static_cast<WORD>(ReadDwordOr(m_pManager, key, 1) & 0xFFFF);
        return true;
      case kDwordMaxResolution:
        m_poempdev->m_dwMaxResolution = ReadDwordOr(m_pManager, key, 300);
        return true;
      case kDwordPreviewPixelBudget:
        m_poempdev->m_dwPreviewPixelBudget = ReadDwordOr(m_pManager, key, 0);
        return true;
      default:
        if (!CPdevSettingsExporter::RefreshDword(key)) {
          ZLogMessage(FailureLevel(EKeyType_Dword, key), where, __LINE__,
                      u"CPdevSettingsExporter::RefreshDword(%d) failed", key);
          return false;
        }
        return true;
    }
  });
}

bool CCrPdevSettingsExporter::RefreshEnum(DWORD key) {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::RefreshEnum";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CanRefresh(IsEnumSupported(key), where, u"IsEnumSupported (%d) returned false", key)) return false;
    switch (key) {
      case EKeyEnum_UiOrientation:
        m_poempdev->m_eOrientation = static_cast<DWORD>(ReadEnumOr(m_pManager, key, 1));
        return true;
      case EKeyEnum_LfSendJobAsBitmap: {
        // Only a start value: if GetEnum fails, the language decides and choice is not looked at.
        LONG choice = kSendJobAsBitmapPreset;
        // The language is read from the structure, not from the settings, so m_ePdlType must be
        // filled before this key is refreshed. Straight after InitWithPdev it is zero, and that
        // zero would be taken for the language.
        const bool pcl3 = IsPcl3GuiLanguage(m_poempdev->m_ePdlType);
        // An unreadable choice leaves every language but the PCL3 ones to object printing.
        const bool bitmap = m_pManager->GetEnum(key, &choice) ? SendsJobAsBitmap(choice) : pcl3;
        m_poempdev->m_bSleekMode = bitmap ? TRUE : FALSE;
        // The PCL3 languages print only as bitmaps: their device places no picture sent as an object.
        if (pcl3 && !m_poempdev->m_bSleekMode) {
          ZLogMessage(LogLevel::Warning, where, __LINE__, u"PCL3GUI is sent as bitmaps, not as objects");
          m_poempdev->m_bSleekMode = TRUE;
        }
        return true;
      }
      case kEnumRasterCompression:
        m_poempdev->m_eRasterCompression = static_cast<DWORD>(ReadEnumOr(m_pManager, key, 0));
        return true;
      case kEnumPaperCategory:
        // The fallback of -1 keeps a missing category apart from a stored 0.
        m_poempdev->m_ePaperCategory = ReadEnumOr(m_pManager, key, -1);
        return true;
      default:
        if (!CPdevSettingsExporter::RefreshEnum(key)) {
          ZLogMessage(FailureLevel(EKeyType_Enum, key), where, __LINE__,
                      u"CPdevSettingsExporter::RefreshEnum(%d) failed", key);
          return false;
        }
        return true;
    }
  });
}

bool CCrPdevSettingsExporter::RefreshString(DWORD key) {
  static constexpr LPCWSTR where = u"CCrPdevSettingsExporter::RefreshString";
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!CanRefresh(IsStringSupported(key), where, u"IsStringSupported (%d) returned false", key)) return false;
    if (key != kStringMargins) {
      if (!CPdevSettingsExporter::RefreshString(key)) {
        // The manager is passed along so that a text left empty is logged as a general step
        // instead of an error. The method returns false in both cases.
        ZLogMessage(FailureLevel(EKeyType_String, key, m_pManager), where, __LINE__,
                    u"CPdevSettingsExporter::RefreshString(%d) failed", key);
        return false;
      }
      return true;
    }
    // After a successful GetString, a text that is not null has to go back through FreeString on
    // each way out.
    std::u16string* text = nullptr;
    if (!m_pManager->GetString(key, &text)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"m_pManager->GetString(%d) returned false", key);
      return false;
    }
    // Empty margins are logged as an error, while an empty text under the other keys is only a
    // step. An empty text still has to be freed; a null one leaves nothing to free.
    if (!text || text->empty()) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"stringData is NULL or Invalid");
      if (text) m_pManager->FreeString(text);
      return false;
    }
    // Cut margins would send the printer other margins than the chosen ones.
    const bool copied = SUCCEEDED(QXStr::QXWcsCpy(m_poempdev->m_wszMargins, OEMPDEV_TEXT_CHARS, text->c_str()));
    // Freed only after the copy, which reads from the text's own buffer, and whether or not the
    // copy succeeded.
    m_pManager->FreeString(text);
    return copied;
  });
}
