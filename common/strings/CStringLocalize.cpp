/*
 * Hands out localized strings from one resource library through a process-wide instance. The
 * static loaders take the shared lock and pass the id to LoadStringById, which wraps
 * ZoruLoadString: that finds the block of strings, walks to the entry and copies the text. When
 * the current language is missing, a chain of enumeration callbacks picks another and stores it in
 * the instance, so one look-up can change the language of later ones. Init must come first unless
 * an instance has been set from outside; without one the loaders fail.
 */
#include "common/strings/CStringLocalize.h"

#include <winuser.h>

#include <cstring>

#include "common/diagnostics/CCSWrapper.h"
#include "common/diagnostics/CLock.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/DebugOverrides.h"

namespace {

constexpr WORD kStringTypeNumber = 6;
constexpr WORD kStringsPerBlockMask = 15;

CStringLocalize* g_pInstance = nullptr;
LONG g_lRefCount = 0;

// Guards the instance pointer, the count and the language that look-ups may change. Public calls
// nest while holding it, for example LoadLocalizedString, LoadStringById and ZoruLoadString, so
// the lock has to be re-entrant.
CCSWrapper& LocalizerLock() {
  static CCSWrapper lock;
  return lock;
}

bool IsStringType(LPCWSTR type) {
  // A numeric type is a small integer in a pointer's clothing; comparing it as text would read
  // from that address, so this test comes first.
  if (IS_INTRESOURCE(type)) return reinterpret_cast<uintptr_t>(type) == kStringTypeNumber;
  return QXStr::QXWcsICmp(type, u"RT_STRING") == 0;
}

}  // namespace

CStringLocalize* CStringLocalize::Init(LPCWSTR libraryPath) {
  CLock<CCSWrapper> guard(&LocalizerLock());
  CaughtAs(u"CStringLocalize::Init", __LINE__, LogLevel::Exception, u"General Exception caught", [&] {
    if (g_pInstance == nullptr) {
      g_pInstance = new CStringLocalize(libraryPath);
      // Set only after construction, so a constructor that throws leaves the count at 0 and the
      // pointer null.
      g_lRefCount = 1;
    } else {
      ++g_lRefCount;
    }
  });
  return g_pInstance;
}

void CStringLocalize::Release() {
  CLock<CCSWrapper> guard(&LocalizerLock());
  // An instance placed by SetSharedInstance without any Init has count 0, so Release leaves it to
  // its owner.
  if (g_lRefCount <= 0) return;
  if (--g_lRefCount == 0 && g_pInstance != nullptr) {
    // The destructor is defaulted and does not unload the library, so it is freed here while the
    // handle can still be read.
    if (g_pInstance->m_hResourceDLL) FreeLibrary(g_pInstance->m_hResourceDLL);
    delete g_pInstance;
    g_pInstance = nullptr;
  }
}

DWORD CStringLocalize::LoadLocalizedString(const DWORD* stringId, LPWSTR buffer) {
  CLock<CCSWrapper> guard(&LocalizerLock());
  if (g_pInstance == nullptr) {
    if (buffer != nullptr) buffer[0] = 0;
    return ZORU_FAILURE;
  }
  // The capacity is assumed, not measured: the caller's buffer must really hold DefaultBufferChars
  // units. No needed length is passed back.
  return g_pInstance->LoadStringById(stringId, buffer, DefaultBufferChars, nullptr);
}

DWORD CStringLocalize::LoadLocalizedStringEx(const DWORD* stringId, LPWSTR buffer, DWORD* size) {
  CLock<CCSWrapper> guard(&LocalizerLock());
  if (g_pInstance == nullptr || size == nullptr) {
    if (buffer != nullptr && size != nullptr && *size > 0) buffer[0] = 0;
    return ZORU_FAILURE;
  }
  return g_pInstance->LoadStringById(stringId, buffer, *size, size);
}

void CStringLocalize::SetSharedInstance(CStringLocalize* instance) {
  CLock<CCSWrapper> guard(&LocalizerLock());
  g_pInstance = instance;
}

CStringLocalize* CStringLocalize::Instance() {
  CLock<CCSWrapper> guard(&LocalizerLock());
  return g_pInstance;
}

// Both languages start equal; a fallback later changes only the current one. If the library does
// not load, the instance still exists with a null handle and its look-ups fail.
CStringLocalize::CStringLocalize(LPCWSTR libraryPath)
    : m_wCurrentLangId(0), m_wWantedLangId(0), m_hResourceDLL(nullptr) {
  GetOverridableUILanguage(&m_wCurrentLangId);
  m_wWantedLangId = m_wCurrentLangId;
  if (libraryPath != nullptr) m_hResourceDLL = LoadLibraryW(libraryPath);
}

DWORD CStringLocalize::LoadStringById(const DWORD* stringId, LPWSTR buffer, DWORD bufferSize, DWORD* neededLength) {
  CLock<CCSWrapper> guard(&LocalizerLock());
  // Without a buffer the size only carries the needed length back, so any change reports it.
  const DWORD sizeIn = buffer != nullptr ? bufferSize : 0;
  DWORD size = sizeIn;
  const DWORD status = (stringId == nullptr || *stringId == 0) ? ZORU_FAILURE : ZoruLoadString(stringId, buffer, &size);
  if (status != 0) {
    // A reported length always differs from the size passed in: at least 1 against 0 without a
    // buffer, or more than the capacity for a cut text, such as 8 against 7. An unchanged size
    // therefore means that no text was found.
    const bool neededReported = size != sizeIn;
    if (neededLength != nullptr && neededReported) *neededLength = size;
    // A caller that goes on with the buffer after a failed look-up gets an empty text, not
    // whatever the buffer held; a cut text stays as it is.
    if (buffer != nullptr && bufferSize > 0 && !neededReported) buffer[0] = 0;
  }
  return status;
}

DWORD CStringLocalize::ZoruLoadString(const DWORD* stringId, LPWSTR buffer, DWORD* size) {
  CLock<CCSWrapper> guard(&LocalizerLock());
  // Strings are stored in blocks of sixteen, numbered from 1. Id 3073 gives 3073 >> 4 = 192, so
  // block 193, entry 1. The cast can wrap to 0, which is no valid block and is refused below.
  const WORD block = static_cast<WORD>((*stringId >> 4) + 1);
  if (m_hResourceDLL == nullptr || block == 0) {
    ZLogMessage(LogLevel::Error, u"CStringLocalize::ZoruLoadString", __LINE__,
                u"m_hResourceDLL == NULL || lpName == NULL");
    return ZORU_FAILURE;
  }
  HRSRC resource = FindStringBlock(block);
  if (resource == nullptr) {
    ZLogMessage(LogLevel::Error, u"CStringLocalize::ZoruLoadString", __LINE__, u"hResource could not be loaded");
    return ZORU_FAILURE;
  }
  HGLOBAL loaded = LoadResource(m_hResourceDLL, resource);
  if (loaded == nullptr) {
    ZLogMessage(LogLevel::Error, u"CStringLocalize::ZoruLoadString", __LINE__, u"hGlobResource could not be loaded");
    return ZORU_FAILURE;
  }
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(loaded));
  if (bytes == nullptr) return ZORU_FAILURE;

  // Skip to entry id & 15: each entry is a 16-bit length and that many UTF-16 units. The block
  // comes from an outside library, so every step stays inside it.
  const DWORD blockSize = SizeofResource(m_hResourceDLL, resource);
  size_t offset = 0;
  WORD length = 0;
  for (DWORD entry = 0; entry <= (*stringId & kStringsPerBlockMask); ++entry) {
    // Adds the length read in the previous pass, which is 0 at first. For entry 1, pass 0 reads
    // the length of entry 0, and pass 1 steps over that text and reads its own length. Afterwards
    // offset stands at the wanted text.
    offset += static_cast<size_t>(length) * sizeof(WCHAR);
    if (offset + sizeof(WORD) > blockSize) {
      FreeResource(loaded);
      ZLogMessage(LogLevel::Error, u"CStringLocalize::ZoruLoadString", __LINE__, u"hResource could not be loaded");
      return ZORU_FAILURE;
    }
    std::memcpy(&length, bytes + offset, sizeof length);
    offset += sizeof(WORD);
  }
  // The loop has checked only the length fields, so the end of the wanted text is checked here
  // before copying.
  if (offset + static_cast<size_t>(length) * sizeof(WCHAR) > blockSize) {
    FreeResource(loaded);
    ZLogMessage(LogLevel::Error, u"CStringLocalize::ZoruLoadString", __LINE__, u"hResource could not be loaded");
    return ZORU_FAILURE;
  }
  // The stored text has no terminator, hence the extra unit. An unused entry in an existing block
  // has length 0 and loads successfully as an empty text.
  const DWORD needed = static_cast<DWORD>(length) + 1;

  if (buffer == nullptr) {
    *size = needed;
    FreeResource(loaded);
    return ZORU_FAILURE;
  }
  DWORD status = 0;
  // Leaves room for the terminator: 7 units into a buffer of 8 copy whole, into a buffer of 7 only
  // 6 are copied.
  const DWORD copied = *size == 0 ? 0 : (length < *size ? length : *size - 1);
  if (*size > 0) {
    std::memcpy(buffer, bytes + offset, copied * sizeof(WCHAR));
    buffer[copied] = 0;
  }
  // The size test catches an empty text with a zero-sized buffer, where nothing was cut but no
  // terminator could be written either.
  if (copied < length || *size == 0) {
    ZLogMessage(LogLevel::Error, u"CStringLocalize::ZoruLoadString", __LINE__, u"StringCopyFailed");
    *size = needed;
    status = ZORU_FAILURE;
  }
  FreeResource(loaded);
  return status;
}

// Only a missing language leads to the next attempt; any other error, such as a block that does
// not exist, returns at once. GetLastError must be read directly after each search, before another
// call can replace it.
HRSRC CStringLocalize::FindStringBlock(WORD block) {
  HRSRC resource = FindResourceExW(m_hResourceDLL, RT_STRING, MAKEINTRESOURCEW(block), m_wCurrentLangId);
  if (resource != nullptr || GetLastError() != ERROR_RESOURCE_LANG_NOT_FOUND) return resource;

  ChooseFallbackLanguage();
  resource = FindResourceExW(m_hResourceDLL, RT_STRING, MAKEINTRESOURCEW(block), m_wCurrentLangId);
  if (resource != nullptr || GetLastError() != ERROR_RESOURCE_LANG_NOT_FOUND) return resource;

  // Reached when the language picked from the first block has no version of this block. The change
  // stays for later look-ups.
  m_wCurrentLangId = EnglishUnitedStates;
  ZLogMessage(LogLevel::Warning, u"CStringLocalize::ZoruLoadString", __LINE__,
              u"Setting it to English US as last resort");
  return FindResourceExW(m_hResourceDLL, RT_STRING, MAKEINTRESOURCEW(block), m_wCurrentLangId);
}

void CStringLocalize::ChooseFallbackLanguage() {
  // The enumeration finishes before this call returns, so passing the bare instance pointer to the
  // callbacks is enough.
  EnumResourceTypesW(m_hResourceDLL, OnResourceType, reinterpret_cast<LONG_PTR>(this));
}

BOOL CALLBACK CStringLocalize::OnResourceType(HMODULE module, LPWSTR type, LONG_PTR self) {
  if (!IsStringType(type)) return TRUE;
  EnumResourceNamesW(module, type, OnStringBlock, self);
  // FALSE ends the enumeration: only the first string type counts, and in OnStringBlock only its
  // first block.
  return FALSE;
}

BOOL CALLBACK CStringLocalize::OnStringBlock(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR self) {
  EnumResourceLanguagesW(module, type, name, OnBlockLanguage, self);
  return FALSE;
}

BOOL CALLBACK CStringLocalize::OnBlockLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language,
                                               LONG_PTR self) {
  auto* localizer = reinterpret_cast<CStringLocalize*>(self);
  // Compares without the sublanguage: 1031 and 3079 both have primary language 7, so either stands
  // in for the other. The first match ends the walk.
  if (PRIMARYLANGID(language) == PRIMARYLANGID(localizer->m_wWantedLangId)) {
    localizer->m_wCurrentLangId = language;
    return FALSE;
  }
  // Provisional: a later match overwrites it, and if none comes English remains.
  localizer->m_wCurrentLangId = EnglishUnitedStates;
  return TRUE;
}
