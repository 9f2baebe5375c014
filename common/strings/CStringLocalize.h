// The string localizer: the outside strings library, loaded once per process, and the text of a
// string id in the user's UI language, falling back to another language of the same primary
// language and finally to English (United States). A reference-counted singleton: each user
// calls Init and later Release; the last Release unloads the library.
#pragma once

#include <windows.h>

#include <cstddef>

class CStringLocalize {
 public:
  static constexpr DWORD DefaultBufferChars = MAX_PATH;
  static constexpr LANGID EnglishUnitedStates = 1033;

  // The instance: created with the library at that path on the first call, counted on every call.
  static CStringLocalize* Init(LPCWSTR libraryPath);
  // The rendering plug-in's form, defined there: the strings library of the printer's driver
  // (the driver directory's "\3\" folder and the INI key "ZORU_STRING_DLL").
  static CStringLocalize* Init(HANDLE printer);
  // Drops one reference; the last one unloads the library and deletes the instance.
  static void Release();
  // The text into a buffer of 260 characters; 0 or ZORU_FAILURE.
  [[nodiscard]] static DWORD LoadLocalizedString(const DWORD* stringId, LPWSTR buffer);
  // The text into a buffer of *size characters; without a buffer, or when the text does not fit,
  // ZORU_FAILURE with the needed length (characters + 1) in *size.
  [[nodiscard]] static DWORD LoadLocalizedStringEx(const DWORD* stringId, LPWSTR buffer, DWORD* size);
  // Makes another library's instance this library's singleton; the count is not changed, so this
  // library never frees it.
  static void SetSharedInstance(CStringLocalize* instance);
  // The current instance (null before Init).
  static CStringLocalize* Instance();

  explicit CStringLocalize(LPCWSTR libraryPath);
  ~CStringLocalize() = default;
  CStringLocalize(const CStringLocalize&) = delete;
  CStringLocalize& operator=(const CStringLocalize&) = delete;

  // The text into a buffer of bufferSize characters; ZORU_FAILURE for id 0 and every failure, with
  // the needed length in *neededLength when asked for. A failed look-up leaves an empty text.
  [[nodiscard]] DWORD LoadStringById(const DWORD* stringId, LPWSTR buffer, DWORD bufferSize, DWORD* neededLength);
  // The look-up itself; *size is the buffer's size in, the needed length out when it fails.
  [[nodiscard]] DWORD ZoruLoadString(const DWORD* stringId, LPWSTR buffer, DWORD* size);

  LANGID CurrentLanguage() const { return m_wCurrentLangId; }
  LANGID WantedLanguage() const { return m_wWantedLangId; }
  HMODULE Library() const { return m_hResourceDLL; }

 private:
  // Finds the string block in the current language with the fallbacks of a missing language.
  HRSRC FindStringBlock(WORD block);
  // Picks the current language from the languages of the library's first string block.
  void ChooseFallbackLanguage();
  static BOOL CALLBACK OnResourceType(HMODULE module, LPWSTR type, LONG_PTR self);
  static BOOL CALLBACK OnStringBlock(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR self);
  static BOOL CALLBACK OnBlockLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR self);

  LANGID m_wCurrentLangId;
  LANGID m_wWantedLangId;
  HMODULE m_hResourceDLL;

  friend struct CStringLocalizeLayout;
};

// The presentation library reads an instance that the UI plug-in made: the layout is fixed.
struct CStringLocalizeLayout {
  static_assert(offsetof(CStringLocalize, m_wCurrentLangId) == 0, "CStringLocalize layout");
  static_assert(offsetof(CStringLocalize, m_wWantedLangId) == 2, "CStringLocalize layout");
  static_assert(offsetof(CStringLocalize, m_hResourceDLL) == 8, "CStringLocalize layout");
  static_assert(sizeof(CStringLocalize) == 16, "CStringLocalize layout");
};
