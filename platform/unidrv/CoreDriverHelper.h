// The helper object the core driver publishes to its UI plug-ins: IPrintCoreHelper and
// IPrintCoreUI2 (with its base IPrintOemDriverUI) over the core driver's own features. Options are
// set by keyword in a devmode given by the caller, or, without one, in the devmode the core driver
// is serving (its internal state). The font substitution table is the printer's, kept in its data.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <string>
#include <vector>

#include "GpdDescription.h"

namespace unidrv {

class CoreDriverHelper : public IPrintCoreHelper, public IPrintCoreUI2 {
 public:
  // The description and the internal devmode are the core driver's; both outlive the helper.
  // The printer (a handle the core driver holds, and its name) keeps the font substitution table;
  // without one there is none to read or change.
  CoreDriverHelper(const GpdDescription& description, std::vector<BYTE>& internalDevmode, HANDLE printer = nullptr,
                   std::u16string printerName = {});
  virtual ~CoreDriverHelper() = default;
  CoreDriverHelper(const CoreDriverHelper&) = delete;
  CoreDriverHelper& operator=(const CoreDriverHelper&) = delete;

  // The core driver owns the helper: references are counted, never below the owner's one.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IPrintCoreHelper.
  HRESULT STDMETHODCALLTYPE GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                      PCSTR* ppszOption) override;
  HRESULT STDMETHODCALLTYPE SetOptions(PDEVMODEW pDevmode, DWORD cbSize, BOOL bResolveConflicts,
                                       const PRINT_FEATURE_OPTION* pFOPairs, DWORD cPairs, PDWORD pcPairsWritten,
                                       PDWORD pdwResult) override;
  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword,
                                                   PCSTR** pConstrainedOptionList, DWORD* pdwNumOptions) override;
  HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword,
                                           PCSTR pszOptionKeyword, const PRINT_FEATURE_OPTION** ppFOConstraints,
                                           DWORD* pdwNumOptions) override;
  HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR** pFeatureList, DWORD* pdwNumFeatures) override;
  HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR pszFeatureKeyword, PCSTR** pOptionList, DWORD* pdwNumOptions) override;
  HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR* ppszDevFontName) override;
  HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR pszDevFontName) override;
  HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                                                        REFIID riid, LPVOID* ppv) override;

  // IPrintOemDriverUI: obtained by the plug-ins, not served.
  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                                PDWORD pdwOptionsReturned) override;
  HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) override;
  HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                               DWORD dwMode) override;

  // IPrintCoreUI2: keyword pairs set in the internal state.
  HRESULT STDMETHODCALLTYPE GetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeaturesRequested, DWORD cbIn,
                                       PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                                       PDWORD pdwResult) override;
  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PSTR pmszConstrainedOptionList, DWORD cbSize,
                                                   PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE WhyConstrained(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                           PCSTR pszOptionKeyword, PSTR pmszReasonList, DWORD cbSize,
                                           PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE GetGlobalAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute,
                                               PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                               PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE GetFeatureAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE GetOptionAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                               PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                               PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE EnumFeatures(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                         PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE EnumOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                        PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE QuerySimulationSupport(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize,
                                                   PDWORD pcbNeeded) override;

  // Sets one option of a feature in a devmode (public fields that mirror the feature follow);
  // E_INVALIDARG for a keyword the core driver does not know or a devmode without its part.
  [[nodiscard]] HRESULT SetOption(DEVMODEW* devmode, size_t devmodeBytes, PCSTR feature, PCSTR option);
  // The current option's keyword of a feature in a devmode; null when unknown.
  PCSTR OptionOf(const DEVMODEW* devmode, size_t devmodeBytes, PCSTR feature) const;

 private:
  DEVMODEW* Internal() { return reinterpret_cast<DEVMODEW*>(m_internalDevmode.data()); }

  const GpdDescription& m_description;
  std::vector<BYTE>& m_internalDevmode;
  LONG volatile m_cRef = 1;
  std::vector<PCSTR> m_featureList;
  std::vector<PCSTR> m_optionList;
  HANDLE m_printer;
  std::u16string m_printerName;
  // The device font name last answered by GetFontSubstitution, valid until the next call.
  std::u16string m_substitute;
};

}  // namespace unidrv
