/*
 * Loads unidrvui.dll from the filter's folder and passes the driver's UI exports on to the
 * functions of the same names there. A guarded forwarder puts its log names, flags and failure
 * answers in a TExport, runs its body through Guarded, and reaches the library through Call, which
 * answers 0 for a missing function. DrvDeviceCapabilities also answers one index itself, and
 * DrvDocumentPropertySheets parts calls with UI from those without. Load has to come before
 * forwarding can work, and Unload takes the pointers away again.
 */
#include "filterui/CUnidrvUIWrapper.h"

#include <cstring>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/EntryGuard.h"

namespace {

constexpr WCHAR kCoreLibrary[] = u"unidrvui.dll";
constexpr char kPrivateCapabilityText[] = "VEDAZ6";
constexpr LONG kEntryLine = FILTER_ENTRY_LINE;
constexpr LONG kTimedEntryLine = FILTER_TIMED_ENTRY_LINE;

// How one forwarding export logs and what it answers after an exception.
template <typename Result>
struct TExport {
  LPCWSTR method;
  // Names the member in Call's log line when its pointer is null.
  LPCWSTR pointerName;
  // Entering and exiting flags are separate because an export may be timed on one line only:
  // DrvDocumentEvent on entering, DrvDeviceCapabilities on exiting.
  LONG enteringFlags;
  LONG exitingFlags;
  // Used only when the body throws. A missing entry point is no exception: Call answers 0 for it,
  // whatever stands here.
  Result onException;
  DWORD lastErrorOnException;
};

// Starts from the plain failure guard and overwrites the last error and both flag sets from the
// table. The __LINE__ passed on is this template's own, the same for every export, so the method
// name is what tells the log lines apart.
template <typename Result, typename Body>
Result Guarded(const TExport<Result>& entry, Body&& body) {
  TEntryGuard<Result> guard = FailureEntry(entry.method, __LINE__, entry.onException);
  guard.lastErrorOnException = entry.lastErrorOnException;
  guard.enteringFlags = entry.enteringFlags;
  guard.exitingFlags = entry.exitingFlags;
  return GuardedEntry(guard, body);
}

// The pointer type is deduced from the member being filled, so the cast follows that member's
// declaration. A name the library doesn't export stores null, which both Load's result and Call
// test for.
template <typename Pointer>
void Resolve(HMODULE module, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(GetProcAddress(module, name));
}

// The reply of the private capability index: the tag word, then the driver's identification text.
DWORD PrivateCapabilityReply(PVOID pvOutput) {
  // A null buffer is a size query: 2 bytes of tag and 32 of text make the 34 returned. The same
  // number comes back after writing, so a caller can ask first and allocate then.
  if (pvOutput == nullptr) return FILTER_PRIVATE_CAPABILITY_REPLY_SIZE;
  auto* reply = static_cast<BYTE*>(pvOutput);
  const WORD tag = FILTER_PRIVATE_CAPABILITY_TAG;
  // Copied as bytes, so the caller's buffer needs no WORD alignment. The tag fills offsets 0 and
  // 1, and the text starts at offset 2.
  std::memcpy(reply, &tag, sizeof(tag));
  // The text is ours and fits its field.
  static_cast<void>(QXStr::QXStrCpy(reinterpret_cast<LPSTR>(reply + sizeof(tag)), FILTER_PRIVATE_CAPABILITY_TEXT_BYTES,
                                    kPrivateCapabilityText));
  return FILTER_PRIVATE_CAPABILITY_REPLY_SIZE;
}

// Being a static object, it runs Unload from its destructor when the module goes away. If Unload
// was called earlier, the null handle turns that second run into a no-op.
CUnidrvUIWrapper g_UnidrvUIWrapper;

}  // namespace

CUnidrvUIWrapper& TheUnidrvUIWrapper() { return g_UnidrvUIWrapper; }

CUnidrvUIWrapper::CUnidrvUIWrapper()
    : m_hModule(nullptr),
      m_fpfnDevQueryPrintEx(nullptr),
      m_fpfnDrvConvertDevMode(nullptr),
      m_fpfnDrvDeviceCapabilities(nullptr),
      m_fpfnDrvDevicePropertySheets(nullptr),
      m_fpfnDrvDocumentEvent(nullptr),
      m_fpfnDrvDocumentPropertySheets(nullptr),
      m_fpfnDrvDriverEvent(nullptr),
      m_fpfnDrvPrinterEvent(nullptr),
      m_fpfnDrvQueryColorProfile(nullptr),
      m_fpfnDrvQueryJobAttributes(nullptr),
      m_fpfnDrvSplDeviceCaps(nullptr),
      m_fpfnDrvUpgradePrinter(nullptr),
      m_fpfnDllGetClassObject(nullptr) {}

CUnidrvUIWrapper::~CUnidrvUIWrapper() { Unload(); }

BOOL CUnidrvUIWrapper::Load(HMODULE hModule) {
  constexpr WCHAR kMethod[] = u"CUnidrvUIWrapper::Load";
  if (m_hModule != nullptr) return TRUE;
  if (hModule == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"hModule is NULL");
    return FALSE;
  }
  WCHAR path[MAX_PATH] = {};
  if (GetModuleFileNameW(hModule, path, MAX_PATH) == 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetModuleFileName API Failure, error=%d", GetLastError());
    return FALSE;
  }
  // The core library lies in the filter's own folder.
  WCHAR* lastBackslash = nullptr;
  // Remembers the latest backslash while walking to the terminator, so C:\drv\filter.dll ends with
  // the one just before filter.dll.
  for (WCHAR* cursor = path; *cursor != 0; ++cursor) {
    if (*cursor == u'\\') lastBackslash = cursor;
  }
  if (lastBackslash != nullptr) {
    lastBackslash[1] = 0;
  } else {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"wcsrchr() Failed to find the character");
  }
  // A failed append ends Load here, before an incomplete path can reach LoadLibraryW. The full
  // path also keeps the loader from searching other folders for a library of this name.
  if (FAILED(QXStr::QXWcsCat(path, MAX_PATH, kCoreLibrary))) return FALSE;
  HMODULE library = LoadLibraryW(path);
  if (library == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Failed to load unidrvui.dll ;error=%d", GetLastError());
    return FALSE;
  }
  // The handle is stored before the lookups, so Unload can free the library even when an entry
  // point turns out to be missing.
  m_hModule = library;
  Resolve(library, "DrvDocumentEvent", m_fpfnDrvDocumentEvent);
  Resolve(library, "DevQueryPrintEx", m_fpfnDevQueryPrintEx);
  Resolve(library, "DrvConvertDevMode", m_fpfnDrvConvertDevMode);
  Resolve(library, "DrvDeviceCapabilities", m_fpfnDrvDeviceCapabilities);
  Resolve(library, "DrvDevicePropertySheets", m_fpfnDrvDevicePropertySheets);
  Resolve(library, "DrvDocumentPropertySheets", m_fpfnDrvDocumentPropertySheets);
  Resolve(library, "DrvDriverEvent", m_fpfnDrvDriverEvent);
  Resolve(library, "DrvPrinterEvent", m_fpfnDrvPrinterEvent);
  Resolve(library, "DrvQueryColorProfile", m_fpfnDrvQueryColorProfile);
  Resolve(library, "DrvQueryJobAttributes", m_fpfnDrvQueryJobAttributes);
  Resolve(library, "DrvSplDeviceCaps", m_fpfnDrvSplDeviceCaps);
  Resolve(library, "DrvUpgradePrinter", m_fpfnDrvUpgradePrinter);
  Resolve(library, "DllGetClassObject", m_fpfnDllGetClassObject);
  // One null pointer is enough for FALSE. The pointers that were found and the module itself stay
  // in place until Unload.
  return m_fpfnDrvDocumentEvent != nullptr && m_fpfnDevQueryPrintEx != nullptr && m_fpfnDrvConvertDevMode != nullptr &&
         m_fpfnDrvDeviceCapabilities != nullptr && m_fpfnDrvDevicePropertySheets != nullptr &&
         m_fpfnDrvDocumentPropertySheets != nullptr && m_fpfnDrvDriverEvent != nullptr &&
         m_fpfnDrvPrinterEvent != nullptr && m_fpfnDrvQueryColorProfile != nullptr &&
         m_fpfnDrvQueryJobAttributes != nullptr && m_fpfnDrvSplDeviceCaps != nullptr &&
         m_fpfnDrvUpgradePrinter != nullptr && m_fpfnDllGetClassObject != nullptr;
}

void CUnidrvUIWrapper::Unload() {
  // Without a module there is nothing to free, so repeated calls and the destructor after an
  // explicit Unload end here.
  if (m_hModule == nullptr) return;
  m_fpfnDevQueryPrintEx = nullptr;
  m_fpfnDrvConvertDevMode = nullptr;
  m_fpfnDrvDeviceCapabilities = nullptr;
  m_fpfnDrvDevicePropertySheets = nullptr;
  m_fpfnDrvDocumentEvent = nullptr;
  m_fpfnDrvDocumentPropertySheets = nullptr;
  m_fpfnDrvDriverEvent = nullptr;
  m_fpfnDrvPrinterEvent = nullptr;
  m_fpfnDrvQueryColorProfile = nullptr;
  m_fpfnDrvQueryJobAttributes = nullptr;
  m_fpfnDrvSplDeviceCaps = nullptr;
  m_fpfnDrvUpgradePrinter = nullptr;
  m_fpfnDllGetClassObject = nullptr;
  // Freed only after every pointer is null, so no member is left pointing into unmapped code.
  // Clearing the handle last is what lets a later Load start afresh.
  FreeLibrary(m_hModule);
  m_hModule = nullptr;
}

DWORD CUnidrvUIWrapper::DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pDeviceName, WORD Capability, PVOID pOutput,
                                         DWORD cchBufSize, PDEVMODEW pDevmode) {
  // The caller can tell two failures apart: 0xFFFFFFFF after an exception, 0 when the library has
  // no such function.
  const TExport<DWORD> entry{
      u"CUnidrvUIWrapper::DrvSplDeviceCaps", u"m_fpfnDrvSplDeviceCaps", kEntryLine, kEntryLine, 0xFFFFFFFF, 0};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvSplDeviceCaps, hPrinter, pDeviceName, Capability, pOutput,
                cchBufSize, pDevmode);
  });
}

BOOL CUnidrvUIWrapper::DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo) {
  // FALSE after an exception and 0 for a missing function look the same to the caller; only the
  // log separates them. The other BOOL forwarders share this.
  const TExport<BOOL> entry{
      u"CUnidrvUIWrapper::DevQueryPrintEx", u"m_fpfnDevQueryPrintEx", kEntryLine, kEntryLine, FALSE, 0};
  return Guarded(entry, [&] { return Call(entry.method, entry.pointerName, m_fpfnDevQueryPrintEx, pDQPInfo); });
}

BOOL CUnidrvUIWrapper::DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                         DWORD fMode) {
  // Besides FALSE, an exception here gives the guard a last-error code, as it does in
  // DrvUpgradePrinter; the other tables hold 0 there.
  const TExport<BOOL> entry{u"CUnidrvUIWrapper::DrvConvertDevMode",
                            u"m_fpfnDrvConvertDevMode",
                            kEntryLine,
                            kEntryLine,
                            FALSE,
                            ERROR_UNIDENTIFIED_ERROR};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvConvertDevMode, pPrinterName, pdmIn, pdmOut, pcbNeeded,
                fMode);
  });
}

DWORD CUnidrvUIWrapper::DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                              PDEVMODEW pDevMode) {
  const TExport<DWORD> entry{u"CUnidrvUIWrapper::DrvDeviceCapabilities",
                             u"m_fpfnDrvDeviceCapabilities",
                             kEntryLine,
                             kTimedEntryLine,
                             0xFFFFFFFF,
                             0};
  return Guarded(entry, [&]() -> DWORD {
    // Tested before Call, so this index is answered even when the core library was never loaded,
    // and the library never sees it.
    if (iDevCap == FILTER_PRIVATE_CAPABILITY) return PrivateCapabilityReply(pvOutput);
    return Call(entry.method, entry.pointerName, m_fpfnDrvDeviceCapabilities, hPrinter, pDeviceName, iDevCap, pvOutput,
                pDevMode);
  });
}

LONG CUnidrvUIWrapper::DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  const TExport<LONG> entry{u"CUnidrvUIWrapper::DrvDevicePropertySheets",
                            u"m_fpfnDrvDevicePropertySheets",
                            kTimedEntryLine,
                            kTimedEntryLine,
                            0,
                            0};
  return Guarded(
      entry, [&] { return Call(entry.method, entry.pointerName, m_fpfnDrvDevicePropertySheets, pPSUIInfo, lParam); });
}

INT CUnidrvUIWrapper::DrvDocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                       PVOID pvOut) {
  // The cast makes the exception answer -1, which is DOCUMENTEVENT_FAILURE. A missing function
  // gives 0 through Call, which is DOCUMENTEVENT_UNSUPPORTED.
  const TExport<INT> entry{u"CUnidrvUIWrapper::DrvDocumentEvent",
                           u"m_fpfnDrvDocumentEvent",
                           kTimedEntryLine,
                           kEntryLine,
                           static_cast<INT>(0xFFFFFFFF),
                           0};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvDocumentEvent, hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
  });
}

LONG CUnidrvUIWrapper::DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  constexpr WCHAR kMethod[] = u"CUnidrvUIWrapper::DrvDocumentPropertySheets";
  // The body writes its own "Exiting" lines: a missing header exits with its reason.
  return GuardedEntry(FailureEntry<LONG>(kMethod, __LINE__, 0), [&]() -> LONG {
    ZLogMessage(kTimedEntryLine, kMethod, __LINE__, u"Entering");
    // A call without UI carries its header in lParam, so with both empty there is nothing to work
    // on. A zero lParam beside a set pPSUIInfo is let through and forwarded.
    if (pPSUIInfo == nullptr && lParam == 0) {
      ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, kMethod, __LINE__, u"Exiting; pDPHdr is NULL");
      // -1 differs from the 0 that an exception or a missing entry point gives.
      return -1;
    }
    // DocumentPropertiesWithoutUI reads the header without a null test of its own and relies on
    // the check above. For modes it doesn't answer itself it ends in the same core function, with
    // a null pPSUIInfo.
    const LONG result = pPSUIInfo != nullptr ? Call(kMethod, u"m_fpfnDrvDocumentPropertySheets",
                                                    m_fpfnDrvDocumentPropertySheets, pPSUIInfo, lParam)
                                             : DocumentPropertiesWithoutUI(lParam);
    ZLogMessage(kTimedEntryLine, kMethod, __LINE__, u"Exiting");
    return result;
  });
}

BOOL CUnidrvUIWrapper::DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  const TExport<BOOL> entry{
      u"CUnidrvUIWrapper::DrvDriverEvent", u"m_fpfnDrvDriverEvent", kEntryLine, kEntryLine, FALSE, 0};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvDriverEvent, dwDriverEvent, dwLevel, pDriverInfo, lParam);
  });
}

BOOL CUnidrvUIWrapper::DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  const TExport<BOOL> entry{
      u"CUnidrvUIWrapper::DrvPrinterEvent", u"m_fpfnDrvPrinterEvent", kEntryLine, kEntryLine, FALSE, 0};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvPrinterEvent, pPrinterName, DriverEvent, Flags, lParam);
  });
}

BOOL CUnidrvUIWrapper::DrvQueryColorProfile(HANDLE hPrinter, PDEVMODEW pdevmode, ULONG ulQueryMode, PVOID pvProfileData,
                                            ULONG* pcbProfileData, FLONG* pflProfileData) {
  const TExport<BOOL> entry{
      u"CUnidrvUIWrapper::DrvQueryColorProfile", u"m_fpfnDrvQueryColorProfile", kEntryLine, kEntryLine, FALSE, 0};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvQueryColorProfile, hPrinter, pdevmode, ulQueryMode,
                pvProfileData, pcbProfileData, pflProfileData);
  });
}

BOOL CUnidrvUIWrapper::DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel,
                                             LPBYTE lpAttributeInfo) {
  const TExport<BOOL> entry{
      u"CUnidrvUIWrapper::DrvQueryJobAttributes", u"m_fpfnDrvQueryJobAttributes", kEntryLine, kEntryLine, FALSE, 0};
  return Guarded(entry, [&] {
    return Call(entry.method, entry.pointerName, m_fpfnDrvQueryJobAttributes, hPrinter, pDevMode, dwLevel,
                lpAttributeInfo);
  });
}

BOOL CUnidrvUIWrapper::DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  const TExport<BOOL> entry{u"CUnidrvUIWrapper::DrvUpgradePrinter",
                            u"m_fpfnDrvUpgradePrinter",
                            kEntryLine,
                            kEntryLine,
                            FALSE,
                            ERROR_UNIDENTIFIED_ERROR};
  return Guarded(
      entry, [&] { return Call(entry.method, entry.pointerName, m_fpfnDrvUpgradePrinter, Level, pDriverUpgradeInfo); });
}

// Runs without Guarded, so there are no entering or exiting lines and an exception passes on to
// the caller. Success alone doesn't prove an object was given: callers need to start with a null
// *ppv and test it afterwards.
HRESULT CUnidrvUIWrapper::DrvDllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (m_fpfnDllGetClassObject == nullptr) {
    ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, u"CUnidrvUIWrapper::DrvDllGetClassObject", __LINE__,
                u"Function pointer m_fpfnDllGetClassObject is null");
    return S_OK;
  }
  return m_fpfnDllGetClassObject(rclsid, riid, ppv);
}
