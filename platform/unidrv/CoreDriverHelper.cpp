/*
 * Answers UI plug-ins' calls to read, list and set driver options by keyword, and to read or
 * change the printer's font substitutions. Keywords are looked up in the printer description, and
 * the position found there indexes the byte array in the devmode's core part. Both served
 * SetOptions overloads end in SetOption, and GetOption goes through OptionOf, so validation of the
 * devmode sits in CorePartOf alone. Lists and names returned to callers point into the description
 * or into members of the helper, which a later call of the same method overwrites.
 */
#include "CoreDriverHelper.h"

#include <cstring>
#include <utility>

#include "CoreDevmodePart.h"
#include "FontSubstitutionTable.h"

namespace unidrv {

namespace {

constexpr char kOrientationFeature[] = "Orientation";

// The public orientation of an Orientation option: landscape options turn the page.
short PublicOrientation(const std::string& option) {
  // rfind from position 0 matches only a prefix, so "LANDSCAPE_CC90" gives landscape and every
  // other text, "PORTRAIT" included, gives portrait.
  return option.rfind("LANDSCAPE", 0) == 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

}  // namespace

// The devmode vector is held by reference and its address taken anew through Internal() on each
// use, so the core driver may resize it between calls.
CoreDriverHelper::CoreDriverHelper(const GpdDescription& description, std::vector<BYTE>& internalDevmode,
                                   HANDLE printer, std::u16string printerName)
    : m_description(description),
      m_internalDevmode(internalDevmode),
      m_printer(printer),
      m_printerName(std::move(printerName)) {}

HRESULT CoreDriverHelper::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // Each of the two base interfaces brings its own IUnknown. COM compares objects by their
  // IUnknown pointer, so that request must be answered through the same base every time.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintCoreHelper)) {
    *ppv = static_cast<IPrintCoreHelper*>(this);
  } else if (IsEqualIID(riid, IID_IPrintCoreUI2) || IsEqualIID(riid, IID_IPrintOemDriverUI)) {
    *ppv = static_cast<IPrintCoreUI2*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG CoreDriverHelper::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG CoreDriverHelper::Release() {
  // The owner's reference is not given up here: at a count of 1 the call changes nothing and
  // returns 1, and no path deletes the object.
  if (m_cRef <= 1) return 1;
  return static_cast<ULONG>(InterlockedDecrement(&m_cRef));
}

// Turns both keywords into positions in the description and stores the option's position in the
// devmode; nothing is written unless both are found.
HRESULT CoreDriverHelper::SetOption(DEVMODEW* devmode, size_t devmodeBytes, PCSTR feature, PCSTR option) {
  CoreDevmodePart* part = CorePartOf(devmode, devmodeBytes);
  if (part == nullptr || feature == nullptr || option == nullptr) return E_INVALIDARG;
  const size_t index = m_description.IndexOf(feature);
  // CorePartOf has already limited featureCount to MaxFeatures, so an index below it also lies
  // inside the options array. A feature the description has but this devmode does not count is
  // refused.
  if (index == GpdDescription::npos || index >= part->featureCount) return E_INVALIDARG;
  const std::vector<std::string>& options = m_description.Features()[index].options;
  // The part holds an option index in a byte.
  for (size_t optionIndex = 0; optionIndex < options.size() && optionIndex <= 0xFF; ++optionIndex) {
    if (options[optionIndex] != option) continue;
    part->options[index] = static_cast<BYTE>(optionIndex);
    // Orientation is also held in the public part, so both copies change together; DM_ORIENTATION
    // marks the public field as set.
    if (std::strcmp(feature, kOrientationFeature) == 0) {
      devmode->dmOrientation = PublicOrientation(options[optionIndex]);
      devmode->dmFields |= DM_ORIENTATION;
    }
    return S_OK;
  }
  return E_INVALIDARG;
}

// The returned text belongs to the description, so it stays valid when the devmode changes or goes
// away.
PCSTR CoreDriverHelper::OptionOf(const DEVMODEW* devmode, size_t devmodeBytes, PCSTR feature) const {
  // The cast is there because CorePartOf takes a mutable devmode; the part is only read here.
  const CoreDevmodePart* part = CorePartOf(const_cast<DEVMODEW*>(devmode), devmodeBytes);
  if (part == nullptr || feature == nullptr) return nullptr;
  const size_t index = m_description.IndexOf(feature);
  if (index == GpdDescription::npos || index >= part->featureCount) return nullptr;
  const std::vector<std::string>& options = m_description.Features()[index].options;
  // The stored byte comes from the devmode and may not fit this description: with three options, 0
  // to 2 name one and 3 gives null.
  return part->options[index] < options.size() ? options[part->options[index]].c_str() : nullptr;
}

HRESULT CoreDriverHelper::GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                    PCSTR* ppszOption) {
  if (ppszOption == nullptr || pszFeatureRequested == nullptr) return E_INVALIDARG;
  const DEVMODEW* devmode = pDevmode != nullptr ? pDevmode : Internal();
  // cbSize describes the caller's devmode only; for the internal one the vector's own size is the
  // limit.
  const size_t bytes = pDevmode != nullptr ? cbSize : m_internalDevmode.size();
  *ppszOption = OptionOf(devmode, bytes, pszFeatureRequested);
  return *ppszOption != nullptr ? S_OK : E_INVALIDARG;
}

HRESULT CoreDriverHelper::SetOptions(PDEVMODEW pDevmode, DWORD cbSize, BOOL, const PRINT_FEATURE_OPTION* pFOPairs,
                                     DWORD cPairs, PDWORD pcPairsWritten, PDWORD pdwResult) {
  // Zeroed before any check, so the caller reads 0 also when the arguments are refused.
  if (pcPairsWritten != nullptr) *pcPairsWritten = 0;
  // No pairs and no devmode: the internal state stands as it is (after a font substitution change).
  if (pDevmode == nullptr && pFOPairs == nullptr && cPairs == 0) {
    if (pdwResult != nullptr) *pdwResult = SETOPTIONS_RESULT_NO_CONFLICT;
    return S_OK;
  }
  if (pFOPairs == nullptr || cPairs == 0) return E_INVALIDARG;
  DEVMODEW* devmode = pDevmode != nullptr ? pDevmode : Internal();
  const size_t bytes = pDevmode != nullptr ? cbSize : m_internalDevmode.size();
  for (DWORD pair = 0; pair < cPairs; ++pair) {
    // Pairs take effect one by one. If the third of four fails, the first two stay set,
    // pcPairsWritten is 2 and pdwResult is left unwritten.
    const HRESULT result = SetOption(devmode, bytes, pFOPairs[pair].pszFeature, pFOPairs[pair].pszOption);
    if (FAILED(result)) return result;
    if (pcPairsWritten != nullptr) ++*pcPairsWritten;
  }
  if (pdwResult != nullptr) *pdwResult = SETOPTIONS_RESULT_NO_CONFLICT;
  return S_OK;
}

HRESULT CoreDriverHelper::EnumFeatures(PCSTR** pFeatureList, DWORD* pdwNumFeatures) {
  if (pFeatureList == nullptr || pdwNumFeatures == nullptr) return E_INVALIDARG;
  // The array handed out is this member's storage: the next call rebuilds it, and the caller must
  // not free it. The strings themselves are the description's.
  m_featureList.clear();
  for (const CoreFeature& feature : m_description.Features()) m_featureList.push_back(feature.keyword.c_str());
  *pFeatureList = m_featureList.data();
  *pdwNumFeatures = static_cast<DWORD>(m_featureList.size());
  return S_OK;
}

HRESULT CoreDriverHelper::EnumOptions(PCSTR pszFeatureKeyword, PCSTR** pOptionList, DWORD* pdwNumOptions) {
  // A null keyword is treated like an unknown one, and no output is touched in either case.
  const CoreFeature* feature = pszFeatureKeyword != nullptr ? m_description.Find(pszFeatureKeyword) : nullptr;
  if (feature == nullptr || pOptionList == nullptr || pdwNumOptions == nullptr) return E_INVALIDARG;
  // One array serves all features, so asking for a second feature's options invalidates the list
  // returned for the first.
  m_optionList.clear();
  for (const std::string& option : feature->options) m_optionList.push_back(option.c_str());
  *pOptionList = m_optionList.data();
  *pdwNumOptions = static_cast<DWORD>(m_optionList.size());
  return S_OK;
}

HRESULT CoreDriverHelper::SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                                     PDWORD pdwResult) {
  if (poemuiobj == nullptr || poemuiobj->cbSize != sizeof(OEMUIOBJ)) return E_INVALIDARG;
  if (dwFlags != SETOPTIONS_FLAG_RESOLVE_CONFLICT && dwFlags != SETOPTIONS_FLAG_KEEP_CONFLICT) return E_INVALIDARG;
  if (pmszFeatureOptionBuf == nullptr || cbIn == 0) return E_INVALIDARG;
  // "feature\0option\0" pairs up to an empty string, never read past cbIn. The whole list is read
  // before anything changes: a list that is not one changes nothing.
  const char* cursor = pmszFeatureOptionBuf;
  const char* end = pmszFeatureOptionBuf + cbIn;
  // Takes the text up to the next zero byte and moves the cursor past it; false when no zero is
  // left before end, which leaves the cursor where it was.
  auto next = [&](std::string& text) {
    const char* terminator = static_cast<const char*>(std::memchr(cursor, 0, static_cast<size_t>(end - cursor)));
    if (terminator == nullptr) return false;
    text.assign(cursor, terminator);
    cursor = terminator + 1;
    return true;
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string feature;
  std::string option;
  while (true) {
    // "Orientation\0PORTRAIT\0\0" is 12 + 9 + 1 = 22 bytes. With cbIn 22 the last byte reads as an
    // empty feature and ends the list; with 21 the cursor meets end first and the call is refused.
    if (cursor >= end || !next(feature)) return E_INVALIDARG;
    if (feature.empty()) break;
    if (!next(option)) return E_INVALIDARG;
    // Order and duplicates are kept, so when a feature appears twice the later valid option wins.
    pairs.emplace_back(feature, option);
  }
  // A feature or option the core driver does not know is passed over.
  for (const auto& [featureKeyword, optionKeyword] : pairs) {
    static_cast<void>(SetOption(Internal(), m_internalDevmode.size(), featureKeyword.c_str(), optionKeyword.c_str()));
  }
  if (pdwResult != nullptr) *pdwResult = SETOPTIONS_RESULT_NO_CONFLICT;
  return S_OK;
}

// What the plug-ins do not call is not served.
HRESULT CoreDriverHelper::EnumConstrainedOptions(const DEVMODEW*, DWORD, PCSTR, PCSTR**, DWORD*) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::WhyConstrained(const DEVMODEW*, DWORD, PCSTR, PCSTR, const PRINT_FEATURE_OPTION**, DWORD*) {
  return E_NOTIMPL;
}
// Three answers are possible: E_FAIL for a name that is not a TrueType font, S_OK with null when
// the font has no substitute, and S_OK with the device font's name.
HRESULT CoreDriverHelper::GetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR* ppszDevFontName) {
  if (pszTrueTypeFontName == nullptr || ppszDevFontName == nullptr) return E_INVALIDARG;
  *ppszDevFontName = nullptr;
  if (!FontSubstitutionTable::IsTrueTypeFont(pszTrueTypeFontName)) return E_FAIL;
  const FontSubstitutionTable::Map table = FontSubstitutionTable::Read(m_printer);
  const auto found = table.find(pszTrueTypeFontName);
  if (found == table.end()) return S_OK;
  // The table is a local copy that ends with this call, so the name is moved into a member before
  // its pointer is given out.
  m_substitute = found->second;
  *ppszDevFontName = m_substitute.c_str();
  return S_OK;
}

// Sets the substitute of a TrueType font, or removes it when the device font is null. Both names
// are checked before the table is read, so a refused call writes nothing.
HRESULT CoreDriverHelper::SetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR pszDevFontName) {
  if (pszTrueTypeFontName == nullptr || m_printer == nullptr) return E_INVALIDARG;
  if (!FontSubstitutionTable::IsTrueTypeFont(pszTrueTypeFontName)) return E_FAIL;
  if (pszDevFontName != nullptr && !FontSubstitutionTable::IsDeviceFont(m_printerName, pszDevFontName)) {
    return E_FAIL;
  }
  // The table is written back as a whole, so it has to be read first for the other fonts' entries
  // to survive.
  FontSubstitutionTable::Map table = FontSubstitutionTable::Read(m_printer);
  if (pszDevFontName != nullptr) {
    table[pszTrueTypeFontName] = pszDevFontName;
  } else {
    // Erasing a font that has no entry is harmless; the unchanged table is written and the call
    // can still succeed.
    table.erase(pszTrueTypeFontName);
  }
  return FontSubstitutionTable::Write(m_printer, table) == ERROR_SUCCESS ? S_OK : E_FAIL;
}
HRESULT CoreDriverHelper::CreateInstanceOfMSXMLObject(REFCLSID, IUnknown*, DWORD, REFIID, LPVOID*) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) { return E_NOTIMPL; }
// The overloads taking a POEMUIOBJ from here on leave their outputs untouched, so a caller must
// look at the result before using pcbNeeded.
HRESULT CoreDriverHelper::GetOptions(POEMUIOBJ, DWORD, PCSTR, DWORD, PSTR, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::EnumConstrainedOptions(POEMUIOBJ, DWORD, PCSTR, PSTR, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::WhyConstrained(POEMUIOBJ, DWORD, PCSTR, PCSTR, PSTR, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::GetGlobalAttribute(POEMUIOBJ, DWORD, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) {
  return E_NOTIMPL;
}
HRESULT CoreDriverHelper::GetFeatureAttribute(POEMUIOBJ, DWORD, PCSTR, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) {
  return E_NOTIMPL;
}
HRESULT CoreDriverHelper::GetOptionAttribute(POEMUIOBJ, DWORD, PCSTR, PCSTR, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) {
  return E_NOTIMPL;
}
// Feature and option lists are served only by the IPrintCoreHelper overloads of these two names.
HRESULT CoreDriverHelper::EnumFeatures(POEMUIOBJ, DWORD, PSTR, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::EnumOptions(POEMUIOBJ, DWORD, PCSTR, PSTR, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT CoreDriverHelper::QuerySimulationSupport(HANDLE, DWORD, PBYTE, DWORD, PDWORD) { return E_NOTIMPL; }

}  // namespace unidrv
