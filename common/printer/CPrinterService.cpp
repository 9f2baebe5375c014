/*
 * Answers questions about one printer queue from the spooler, the registry and the driver's INI
 * file. A constructor opens or borrows the handle, and the queries then work through it; level 2
 * and level 4 printer information is read once and kept. Initialize has to succeed before the data
 * file's path can be had: it takes the INI path from the driver's dependent files, and
 * initializeZDFPath combines that with the printer's model id to let CZDFManager supply the local
 * file. BSetPrinterIPForEWS and bIsNetworkPort share one printer-data value. Missing information
 * is answered with a failure result, while a failed block allocation is thrown.
 */
#include "common/printer/CPrinterService.h"

#include <stdlib_s.h>
#include <strsafe.h>
#include <winuser.h>

#include <new>
#include <string>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/FileHandle.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/ModuleHandle.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterHandle.h"
#include "common/printer/CPrinterServiceZDFAccess.h"
#include "common/printer/CRegistry.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "common/zdf/CZDFManager.h"

namespace {

constexpr WCHAR kComponentSection[] = u"ComponentFiles";
// Names two values: the model id in the printer's own data, and the copy kept under QXZDFInfo that
// ReadRemoteModelId compares with it.
constexpr WCHAR kModelIdValue[] = u"UpdateNowModelId";
constexpr WCHAR kZDFInfoKey[] = u"QXZDFInfo";
constexpr WCHAR kZDFFileValue[] = u"ZDFFile";
constexpr WCHAR kEWSAddressValue[] = u"QXEWSIPAddress";
constexpr WCHAR kResetDataFile[] = u"0.fdz";

// The printer-utility products: the registry key under "Software\Wow6432Node\Corvane\" and the
// value that holds the utility's path, by utility type.
struct PrinterUtility {
  LPCWSTR keyName;
  LPCWSTR pathValue;
};
// LoadPrinterUtilityPath uses the utility type as the index, so the order of the entries is part
// of their meaning.
constexpr PrinterUtility kPrinterUtilities[] = {{u"QX Large Format Utility", u"AppExe"},
                                                {u"QX Printer Utility", u"RunPU"}};

// A zero-initialised block; memory exhaustion is thrown.
std::unique_ptr<BYTE[]> AllocateBlock(DWORD size, LPCWSTR classAndMethod) {
  // A size of 0 still allocates one byte, and the trailing parentheses zero the block. The nothrow
  // form gives null on exhaustion, which lets the failure leave as a VOZException naming the
  // calling method instead of as std::bad_alloc.
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size ? size : 1]());
  if (!block) ThrowVOZException(classAndMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  return block;
}

bool ReadPrinterDword(HANDLE printer, LPCWSTR name, DWORD* value) {
  DWORD type = 0;
  DWORD needed = 0;
  DWORD read = 0;
  // Reads into a local, so the caller's value is untouched on failure. Data longer than four bytes
  // does not fit and counts as a failure too.
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, reinterpret_cast<BYTE*>(&read), sizeof(read),
                      &needed) != ERROR_SUCCESS) {
    return false;
  }
  *value = read;
  return true;
}

// A spooler call that failed for want of memory: out of memory here too, never "no such information".
void ThrowIfOutOfMemory() {
  // Has to come straight after the failed spooler call: a log call or another API call in between
  // could replace the last error. Any other error returns normally and the caller reports its own
  // failure.
  const DWORD error = GetLastError();
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) throw std::bad_alloc();
}

bool IsWindowsXPOrLater() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) return false;
  // Windows XP is version 5.1, so 5.0 (Windows 2000) answers false while 5.1, 5.2 and 6.0 answer
  // true.
  return version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}

}  // namespace

CPrinterService::CPrinterService(HANDLE hPrinter) {
  if (!hPrinter) return;
  m_hPrinter = hPrinter;
  // Borrowed is assumed until a handle of the service's own has been opened. The destructor goes
  // by this flag, so the caller's handle is never closed here.
  m_bBorrowed = TRUE;
  if (HANDLE own = CPrinterHandle::OpenWithFullAccess(hPrinter)) {
    m_hPrinter = own;
    m_bBorrowed = FALSE;
  }
}

CPrinterService::CPrinterService(LPCWSTR printerName) {
  PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  LPWSTR name = const_cast<LPWSTR>(printerName);
  // Use access is enough to query the printer but not to change its data, so a service opened the
  // second way can read while its SetPrinterDataW calls are refused. m_bBorrowed stays FALSE
  // because the handle is the service's own in both cases.
  if (!OpenPrinterW(name, &m_hPrinter, &full) && !OpenPrinterW(name, &m_hPrinter, &use)) m_hPrinter = nullptr;
}

CPrinterService::~CPrinterService() {
  if (m_hPrinter && !m_bBorrowed) ClosePrinter(m_hPrinter);
}

bool CPrinterService::QueryPrinter(DWORD level, std::unique_ptr<BYTE[]>& block) {
  if (!m_hPrinter) return false;
  DWORD needed = 0;
  // The first call is expected to fail and only reports the size needed. A size of 0 therefore
  // means a real error, which is either memory exhaustion, thrown, or no information, answered
  // with false.
  GetPrinterW(m_hPrinter, level, nullptr, 0, &needed);
  if (needed == 0) {
    ThrowIfOutOfMemory();
    return false;
  }
  block = AllocateBlock(needed, u"CPrinterService::QueryPrinter");
  // The information can grow between the two calls; the block is then too small and the answer is
  // false, with the block allocated but not filled. Callers must go by the result, not by whether
  // the block is null.
  if (GetPrinterW(m_hPrinter, level, block.get(), needed, &needed)) return true;
  ThrowIfOutOfMemory();
  return false;
}

const BYTE* CPrinterService::PrinterInfo(DWORD level) {
  // Every level other than 2 shares the level 4 slot, so only 2 and 4 may be passed; another level
  // would be handed out later as PRINTER_INFO_4W.
  std::unique_ptr<BYTE[]>& kept = level == 2 ? m_printerInfo2 : m_printerInfo4;
  // When the query answers false it may have left an unfilled block behind. Dropping it keeps null
  // as the sign of "not read", and the next call tries again.
  if (!kept && !QueryPrinter(level, kept)) kept.reset();
  return kept.get();
}

BOOL CPrinterService::GetPrinterInfo2(std::unique_ptr<BYTE[]>& block) { return QueryPrinter(2, block); }

BOOL CPrinterService::GetPrinterName(LPWSTR out, DWORD count) {
  if (!out || count == 0) return FALSE;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(PrinterInfo(2));
  // The strings of the structure lie in the kept block, so the name is copied out. A name of 260
  // characters or more is refused, and out is then emptied rather than left with part of a name.
  if (info && info->pPrinterName && wcslen(info->pPrinterName) < PathChars &&
      SUCCEEDED(QXStr::QXWcsCpy(out, count, info->pPrinterName))) {
    return TRUE;
  }
  out[0] = 0;
  return FALSE;
}

BOOL CPrinterService::GetDriverName(LPWSTR out) {
  if (!out || !m_hPrinter) return FALSE;
  DWORD needed = 0;
  GetPrinterDriverW(m_hPrinter, nullptr, 1, nullptr, 0, &needed);
  if (needed == 0) return FALSE;
  std::unique_ptr<BYTE[]> block = AllocateBlock(needed, u"CPrinterService::GetDriverName");
  const auto* info = reinterpret_cast<const DRIVER_INFO_1W*>(block.get());
  // out must hold PathChars characters, since that is the capacity given to the copy. The name
  // points into the block and has to be copied before the block goes.
  if (GetPrinterDriverW(m_hPrinter, nullptr, 1, block.get(), needed, &needed) && info->pName &&
      wcslen(info->pName) < PathChars && SUCCEEDED(QXStr::QXWcsCpy(out, PathChars, info->pName))) {
    return TRUE;
  }
  out[0] = 0;
  return FALSE;
}

BOOL CPrinterService::getDriverInfo3Struct(DRIVER_INFO_3W** out) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::getDriverInfo3Struct";
  if (!out) return FALSE;
  *out = nullptr;
  if (!m_hPrinter) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"m_hPrinter is NULL");
    return FALSE;
  }
  DWORD needed = 0;
  // Same two-step query as QueryPrinter, with a block from the local heap because the caller frees
  // it with LocalFree. The strings the structure points to lie in that same block, so one call
  // frees everything and none of them may be used afterwards.
  GetPrinterDriverW(m_hPrinter, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) {
    ThrowIfOutOfMemory();
    return FALSE;
  }
  LocalBlock block(LocalAlloc(LPTR, needed));
  if (!block) ThrowVOZException(kClassAndMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  if (!GetPrinterDriverW(m_hPrinter, nullptr, 3, BlockAs<BYTE>(block), needed, &needed)) {
    // The check for exhausted memory goes before the log line, which could change the last error.
    ThrowIfOutOfMemory();
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__,
                u"GetPrinterDriver failed to fill the DRIVER_INFO_3 structure");
    return FALSE;
  }
  *out = static_cast<DRIVER_INFO_3W*>(block.release());
  return TRUE;
}

BOOL CPrinterService::GetComponentFileName(LPWSTR out, LPCWSTR tag, LPCWSTR section) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::GetComponentFileName";
  if (!out || !tag) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"pwcsFileName or pwcsComponentTag is NULL");
    return FALSE;
  }
  // The INI path is empty until Initialize has found an .INI file among the driver's dependent
  // files, so no tag can be looked up before that.
  if (!m_wcsIniPath[0]) return FALSE;
  if (!section || !section[0]) section = kComponentSection;
  WCHAR value[ComponentChars] = {};
  GetPrivateProfileStringW(section, tag, u"", value, ComponentChars, m_wcsIniPath);
  // An empty default makes a missing tag, a missing section and an empty value look the same: all
  // three answer FALSE.
  if (!value[0]) return FALSE;
  if (FAILED(QXStr::QXWcsCpy(out, ComponentChars, value))) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"QXWcsCpy failed");
    return FALSE;
  }
  return TRUE;
}

BOOL CPrinterService::getFilePathFromTag(LPCWSTR tag, LPWSTR out) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::getFilePathFromTag";
  constexpr DWORD kChars = 256;
  if (!out) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA, u"filepath is invalid");
    return FALSE;
  }
  if (!m_hPrinter) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA, u"m_hPrinter is invalid");
    return FALSE;
  }
  DWORD needed = 0;
  // The size is given in bytes: 256 characters are 512 bytes.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(out), kChars * sizeof(WCHAR), &needed)) {
    ThrowIfOutOfMemory();
    return FALSE;
  }
  WCHAR component[ComponentChars] = {};
  // Builds the path in place, for example "C:\Windows\System32\spool\drivers\x64", then "\3\",
  // then the component's name. When a later step fails, out still holds the part built so far, so
  // it may be used only after TRUE.
  return SUCCEEDED(QXStr::QXWcsCat(out, kChars, u"\\3\\")) && GetComponentFileName(component, tag, nullptr) &&
         SUCCEEDED(QXStr::QXWcsCat(out, kChars, component));
}

BOOL CPrinterService::IsPrintDirectlyToPrinter(int* directly) {
  if (!directly || !m_hPrinter) return FALSE;
  DWORD needed = 0;
  // Reads the attributes afresh instead of from the kept level 2 block, so a change of the setting
  // during the service's life is seen.
  GetPrinterW(m_hPrinter, 2, nullptr, 0, &needed);
  if (needed == 0) {
    ThrowIfOutOfMemory();
    return FALSE;
  }
  std::unique_ptr<BYTE[]> block = AllocateBlock(needed, u"CPrinterService::IsPrintDirectlyToPrinter");
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.get());
  const BOOL read = GetPrinterW(m_hPrinter, 2, block.get(), needed, &needed);
  if (!read) ThrowIfOutOfMemory();
  *directly = read && (info->Attributes & PRINTER_ATTRIBUTE_DIRECT) != 0;
  // The result is the flag itself, not whether the query worked: FALSE stands both for a printer
  // that spools and for information that could not be read.
  return *directly;
}

BOOL CPrinterService::GetPortName(LPWSTR out, size_t count) {
  if (!out || count == 0) return FALSE;
  out[0] = 0;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(PrinterInfo(2));
  return info && info->pPortName && SUCCEEDED(StringCchCopyW(out, count, info->pPortName));
}

BOOL CPrinterService::isPrinterLocal() {
  if (!m_hPrinter) return FALSE;
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(PrinterInfo(4));
  // Information that cannot be read counts as local; only a missing handle or the network
  // attribute leads away from TRUE.
  if (!info || !(info->Attributes & PRINTER_ATTRIBUTE_NETWORK)) return TRUE;
  // A network printer of a cluster node is this machine's own.
  RegistryKey cluster;
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Cluster", 0, KEY_READ, cluster.put()) == ERROR_SUCCESS;
}

BOOL CPrinterService::IsPrinterDataAccessDenied() {
  DWORD zero = 0;
  // Tests the right to write by writing: where it is granted, a QXDUMMY value of 0 stays in the
  // printer's data. Any other error, an invalid handle for instance, is not "denied" and answers
  // FALSE.
  return SetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(u"QXDUMMY"), REG_DWORD, reinterpret_cast<BYTE*>(&zero),
                         sizeof(zero)) == ERROR_ACCESS_DENIED;
}

BOOL CPrinterService::bIsNetworkPort() {
  if (!m_hPrinter) {
    ZLogMessage(LogLevel::Error, u"CPrinterService::bIsNetworkPort", __LINE__, u"m_hPrinter is NULL");
    return FALSE;
  }
  // One character more than the size passed below, so the text stays terminated even when the
  // stored string fills the buffer without its own terminator.
  WCHAR text[PathChars + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(kEWSAddressValue), &type, reinterpret_cast<BYTE*>(text),
                      PathChars * sizeof(WCHAR), &needed) != ERROR_SUCCESS ||
      !text[0]) {
    return FALSE;
  }
  const WCHAR* comma = wcschr(text, u',');
  if (!comma) return FALSE;
  const std::u16string flag(comma + 1);
  if (flag == u"0") return TRUE;
  if (flag == u"1") return !isPrinterLocal() || IsWindowsXPOrLater();
  return FALSE;
}

BOOL CPrinterService::BSetPrinterIPForEWS() {
  if (!m_hPrinter) return FALSE;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(PrinterInfo(2));
  if (!info) return FALSE;
  constexpr size_t kChars = 256;
  WCHAR text[kChars] = {};
  // The text stays empty for a printer that is not local, for the FILE: port and for a port
  // without an address. It is written all the same and replaces an earlier address, after which
  // bIsNetworkPort answers FALSE.
  if (!IsPrinterDataAccessDenied() && isPrinterLocal()) {
    WCHAR address[kChars] = {};
    if (info->pPortName && wcscmp(info->pPortName, u"FILE:") != 0 && GetIPAddressForPort(info->pPortName, address) &&
        address[0]) {
      StringCchCopyW(text, kChars, address);
      if (FAILED(QXStr::QXWcsNCat(text, kChars, u",0", 2))) {
        ZLogMessage(LogLevel::Error, u"CPrinterService::BSetPrinterIPForEWS", __LINE__, u"QXWcsNCat failed");
      }
    }
  }
  return SetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(kEWSAddressValue), REG_SZ, reinterpret_cast<BYTE*>(text),
                         static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

BOOL CPrinterService::BIsKnownDriverFamily() {
  // Only the file name is searched, so a folder that happens to contain a family's letters does
  // not match. Before the INI path is known the name is empty and the answer is FALSE.
  const WCHAR* name = m_wcsIniPath;
  for (const WCHAR* at = m_wcsIniPath; *at; ++at) {
    if (*at == u'\\' || *at == u'/') name = at + 1;
  }
  WCHAR upper[PathChars] = {};
  StringCchCopyW(upper, PathChars, name);
  CharUpperW(upper);
  for (LPCWSTR family : {u"QXI40", u"QXI41", u"QXIED", u"QXIEH"}) {
    if (wcsstr(upper, family)) return TRUE;
  }
  return FALSE;
}

DWORD CPrinterService::CreateGUID() { return CRegistry::CreateUserGuid(m_hPrinter); }

void CPrinterService::getRandomFileName(LPCWSTR prefix, LPWSTR out, int kind) {
  if (!prefix || !out) return;
  if (kind != RandomDataFile && kind != RandomHelpFile) return;
  unsigned int random = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (rand_s(&random) != 0) {
      ZLogMessage(LogLevel::Error, u"CPrinterService::getRandomFileName", __LINE__, u"rand_s failed");
    }
    // Scales the 32-bit random value to 1 through 99999999 without a modulo: 0 gives 1, 0x80000000
    // gives 49999999 + 1 = 50000000, and 0xFFFFFFFF gives 99999999. The product needs 64 bits,
    // hence the cast before the multiplication.
    const unsigned int number = 1 + static_cast<unsigned int>((static_cast<ULONGLONG>(random) * 99999999ULL) >> 32);
    StringCchPrintfW(out, PathChars, kind == RandomDataFile ? u"%s%d.zdf" : u"%s%d.chm", prefix, number);
    // Opened only to see whether the name is taken; the handle closes at the end of each attempt.
    // Nothing is created, so the name is not reserved for the caller.
    const FileHandle file(
        CreateFileW(out, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
  }
  // Every candidate names an existing file: none may be overwritten.
  out[0] = 0;
}

BOOL CPrinterService::Initialize() {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::Initialize";
  // A missing handle is only logged here, but the call still ends in FALSE, because
  // getFilePathFromTag refuses to work without one.
  if (!m_hPrinter) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"m_hPrinter is NULL");
  } else {
    DRIVER_INFO_3W* driver = nullptr;
    const BOOL found = getDriverInfo3Struct(&driver);
    // Owns the driver block until the branch ends, on the early return as well. The entries read
    // below point into it.
    const LocalBlock ownedDriver(driver);
    if (found && driver->pDependentFiles) {
      int hits = 0;
      // The dependent files are one run of terminated strings closed by an empty one, so each step
      // skips a string and its terminator. The walk stops early after two matches.
      for (const WCHAR* entry = driver->pDependentFiles; *entry && hits < 2; entry += wcslen(entry) + 1) {
        WCHAR upper[PathChars] = {};
        if (FAILED(QXStr::QXWcsCpy(upper, PathChars, entry))) return FALSE;
        CharUpperW(upper);
        if (wcsstr(upper, u".INI")) {
          StringCchCopyW(m_wcsIniPath, PathChars, upper);
          ++hits;
        }
        if (wcsstr(upper, u"QXIHL")) {
          StringCchCopyW(m_wcsQXIHLPath, PathChars, upper);
          ++hits;
        }
      }
    }
  }
  // Has to follow the search above, because the component names are looked up in the INI file just
  // found. m_bInitialized is set only after this succeeds, so DWGetZDFPath never hands out a path
  // from a failed attempt.
  if (initializeZDFPath() != 0) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to get ZDF path");
    return FALSE;
  }
  m_bInitialized = TRUE;
  return TRUE;
}

DWORD CPrinterService::ReadRemoteModelId(DWORD* modelId) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::ReadRemoteModelId";
  WCHAR printerName[PathChars] = {};
  if (!GetPrinterName(printerName, PathChars)) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to get printer name");
  }
  // From the system directory: a bare name would also search the application's folder.
  WCHAR libraryPath[PathChars] = {};
  const UINT length = GetSystemDirectoryW(libraryPath, PathChars);
  ModuleHandle spooler;
  if (length > 0 && length < PathChars && SUCCEEDED(StringCchCatW(libraryPath, PathChars, u"\\winspool.drv"))) {
    spooler.reset(LoadLibraryW(libraryPath));
  }
  if (!spooler) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to load library");
    return ZORU_FAILURE;
  }
  using OpenPrinter2Fn = BOOL(WINAPI*)(LPCWSTR, HANDLE*, LPPRINTER_DEFAULTSW, PPRINTER_OPTIONSW);
  using OpenPrinterFn = BOOL(WINAPI*)(LPWSTR, HANDLE*, LPPRINTER_DEFAULTSW);
  using ClosePrinterFn = BOOL(WINAPI*)(HANDLE);
  // The functions are looked up at run time because OpenPrinter2W does not exist on every Windows
  // version; OpenPrinterW is used only where it is absent.
  auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(spooler.get(), name)); };
  auto openPrinter2 = reinterpret_cast<OpenPrinter2Fn>(bind("OpenPrinter2W"));
  auto openPrinter = reinterpret_cast<OpenPrinterFn>(bind("OpenPrinterW"));
  auto closePrinter = reinterpret_cast<ClosePrinterFn>(bind("ClosePrinter"));
  HANDLE printer = nullptr;
  BOOL opened = FALSE;
  if (openPrinter2) {
    opened = openPrinter2(printerName, &printer, nullptr, nullptr);
  } else if (openPrinter) {
    opened = openPrinter(printerName, &printer, nullptr);
  }
  if (!opened || !printer) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to open printer (error = %d)", GetLastError());
    return ZORU_FAILURE;
  }
  DWORD printerModel = 0;
  // A printer without a model id is no failure: the caller's value stays as it was and the result
  // is still success.
  if (ReadPrinterDword(printer, kModelIdValue, &printerModel)) {
    BYTE* cached = nullptr;
    DWORD cachedSize = 0;
    if (CRegistry::GetDataFromRegistry(m_hPrinter, kZDFInfoKey, kModelIdValue, &cached, &cachedSize)) {
      const LocalBlock ownedCached(cached);
      // Fewer than four cached bytes read as model 0, which differs from every positive id and so
      // triggers the reset. With no cached value at all there is nothing to reset, and this block
      // is skipped.
      const DWORD cachedModel = cachedSize >= sizeof(DWORD) ? *reinterpret_cast<const DWORD*>(cached) : 0;
      // With 5 cached and 7 reported by the printer, the file name is reset and then 7 is stored.
      // An id of 0, or one that is negative as a signed number, never touches the cache.
      if (static_cast<LONG>(printerModel) > 0 && printerModel != cachedModel) {
        // The cached data file is the old model's: the reset name makes the next get extract again.
        // The name goes first: the new model's id beside the old model's file would keep that file.
        if (!CRegistry::WriteIntoRegistry(m_hPrinter, 1, kZDFInfoKey, kZDFFileValue,
                                          reinterpret_cast<const BYTE*>(kResetDataFile), sizeof(kResetDataFile),
                                          REG_SZ) ||
            !CRegistry::WriteIntoRegistry(m_hPrinter, 1, kZDFInfoKey, kModelIdValue,
                                          reinterpret_cast<BYTE*>(&printerModel), sizeof(printerModel), REG_DWORD)) {
          ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"The changed model could not be stored");
          if (closePrinter) closePrinter(printer);
          return ZORU_FAILURE;
        }
      }
    }
    *modelId = printerModel;
  }
  if (closePrinter) closePrinter(printer);
  return ZORU_SUCCESS;
}

DWORD CPrinterService::initializeZDFPath() {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::initializeZDFPath";
  DWORD modelId = 0;
  WCHAR modelText[64] = {};
  // A local printer's id is read through the service's own handle, and a missing one becomes 0.
  // For any other printer a failed read ends the method, since the cached file could belong to
  // another model.
  if (isPrinterLocal()) {
    if (!ReadPrinterDword(m_hPrinter, kModelIdValue, &modelId)) modelId = 0;
  } else if (ReadRemoteModelId(&modelId) != ZORU_SUCCESS) {
    return ZORU_FAILURE;
  }
  if (modelId != 0) StringCchPrintfW(modelText, 64, u"%d", modelId);

  WCHAR member[ComponentChars] = {};
  // A model's own INI section goes first: id 1234 looks in [1234], then in [ComponentFiles]. For
  // id 0 the text is empty, which already means the default section. Finding neither is only
  // logged, and an empty member name is passed on; a missing cabinet, by contrast, is a failure.
  if (!GetComponentFileName(member, u"ZORU_DB_DATA", modelText) &&
      !GetComponentFileName(member, u"ZORU_DB_DATA", nullptr)) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to find a valid ZDF file in ini file");
    member[0] = 0;
  }
  if (!getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", m_wcsZDFCabPath)) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to find a valid ZDF CAB file in ini file");
    return ZORU_FAILURE;
  }
  // The manager keeps working through this object's address, so it is declared first and destroyed
  // last. m_bInitialized is still FALSE here during a first Initialize.
  CPrinterServiceZDFAccess access(*this);
  CZDFManager manager(&access, modelId, m_wcsZDFCabPath, member);
  return manager.get(m_wcsLocalZDFPath) == 0 ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CPrinterService::DWGetZDFPath(LPWSTR out) {
  if (!m_bInitialized) {
    ZLogMessage(LogLevel::General, u"CPrinterService::DWGetZDFPath", __LINE__, u"Printer Service not initialized");
    return ZORU_FAILURE;
  }
  return out && SUCCEEDED(QXStr::QXWcsCpy(out, PathChars, m_wcsLocalZDFPath)) ? ZORU_SUCCESS : ZORU_FAILURE;
}

void CPrinterService::LoadPrinterUtilityPath() {
  // Only success is remembered. While no utility is found each call searches again, so one
  // installed in the meantime is noticed.
  if (m_bUtilityFound) return;
  // Without a successful Initialize there is no data file to name, and null is passed instead.
  // Types other than 0 and 1 have no table entry and must not reach the index below.
  const int type = CZoruProductDataTicketMgr::getPrinterUtilityType(m_bInitialized ? m_wcsLocalZDFPath : nullptr);
  if (type != 0 && type != 1) return;
  const PrinterUtility& utility = kPrinterUtilities[type];
  WCHAR keyPath[PathChars] = {};
  if (FAILED(StringCchPrintfW(keyPath, PathChars, u"Software\\Wow6432Node\\Corvane\\%s", utility.keyName))) return;
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return;
  // The extra character keeps the path terminated, since a registry string may be stored without
  // its terminator. A value that does not fit in 260 characters makes the query fail and counts as
  // not found.
  WCHAR path[PathChars + 1] = {};
  DWORD size = PathChars * sizeof(WCHAR);
  DWORD type2 = 0;
  if (RegQueryValueExW(key.get(), utility.pathValue, nullptr, &type2, reinterpret_cast<BYTE*>(path), &size) ==
          ERROR_SUCCESS &&
      type2 == REG_SZ && SUCCEEDED(StringCchCopyW(m_wcsPrinterUtilityPath, PathChars, path))) {
    m_bUtilityFound = TRUE;
  }
}

BOOL CPrinterService::IsPrinterUtilityInstalled(int* installed) {
  LoadPrinterUtilityPath();
  if (installed) *installed = m_bUtilityFound;
  return m_bUtilityFound;
}

BOOL CPrinterService::GetPrinterUtilityPath(LPWSTR out) {
  LoadPrinterUtilityPath();
  if (!m_bUtilityFound || !out) return FALSE;
  if (FAILED(QXStr::QXWcsCpy(out, PathChars, m_wcsPrinterUtilityPath))) {
    ZLogMessage(LogLevel::Error, u"CPrinterService::GetPrinterUtilityPath", __LINE__, u"QXWcsCpy failed");
    return FALSE;
  }
  return TRUE;
}

BOOL CPrinterService::IsUuidAvailable() {
  if (CZoruProductDataTicketMgr::getPrinterUtilityType(m_bInitialized ? m_wcsLocalZDFPath : nullptr) != 1) return FALSE;
  constexpr WCHAR kMakerRoot[] = u"Software\\Wow6432Node\\Corvane\\";
  // The large-format utility records whether it takes a job's identifier on its command line.
  LPCWSTR utilityKey = kPrinterUtilities[0].keyName;
  WCHAR keyPath[PathChars] = {};
  if (FAILED(QXStr::CheckBuffers(kMakerRoot, utilityKey)) || FAILED(QXStr::QXWcsCpy(keyPath, PathChars, kMakerRoot)) ||
      FAILED(QXStr::QXWcsCat(keyPath, PathChars, utilityKey))) {
    return FALSE;
  }
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return FALSE;
  DWORD available = 0;
  DWORD size = sizeof(available);
  DWORD type = 0;
  // Only a DWORD of exactly 1 counts; a missing value, another type or another number answers
  // FALSE.
  return RegQueryValueExW(key.get(), u"UUID_Available", nullptr, &type, reinterpret_cast<BYTE*>(&available), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && available == 1;
}

void CPrinterService::GetStoredFeatureOption(DWORD featureId, DWORD* optionId) {
  if (!m_hPrinter) {
    ZLogMessage(LogLevel::Error, u"CPrinterService::GetStoredFeatureOption", __LINE__,
                u"hPrinter or wcsKeyName are NULL");
    return;
  }
  constexpr DWORD kRecordBytes = 16;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!CRegistry::GetDataFromRegistry(m_hPrinter, u"RegFeatureDataStore", u"RegFeatureStore", &data, &size)) return;
  const LocalBlock ownedData(data);
  // The store is a run of 16-byte records of four numbers: 48 bytes are 3 records, while 50 bytes
  // match no whole number of records and are ignored entirely.
  if (size != 0 && size % kRecordBytes == 0) {
    BYTE* cursor = data;
    for (DWORD record = 0; record < size / kRecordBytes; ++record) {
      const DWORD feature = CRegistry::GetRegInt(&cursor);
      // The state is not used, but it has to be read: each call moves the cursor on, and leaving
      // one out would shift all the numbers after it.
      CRegistry::GetRegInt(&cursor);  // feature state
      const DWORD option = CRegistry::GetRegInt(&cursor);
      CRegistry::GetRegInt(&cursor);  // option state
      if (feature == featureId) {
        if (optionId) *optionId = option;
        // The first record for the feature decides; later duplicates are not looked at.
        break;
      }
    }
  }
}
