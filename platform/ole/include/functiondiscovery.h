// Function Discovery: queries for device function instances by category and property.
#pragma once

#include "propsys.h"

// The category of Plug and Play (and PnP-X network) devices.
#define FCTN_CATEGORY_PNP u"Provider\\Microsoft.Base.PnP"

typedef enum tagPropertyConstraint { QC_EQUALS = 0, QC_NOTEQUAL = 1 } PropertyConstraint;

// {C72BE2EC-8E90-452C-B29A-AB8FF1C071FC}
inline constexpr CLSID CLSID_FunctionDiscovery = {
    0xC72BE2EC, 0x8E90, 0x452C, {0xB2, 0x9A, 0xAB, 0x8F, 0xF1, 0xC0, 0x71, 0xFC}};
// {4DF99B70-E148-4432-B004-4C9EEB535A5E}
inline constexpr IID IID_IFunctionDiscovery = {
    0x4DF99B70, 0xE148, 0x4432, {0xB0, 0x04, 0x4C, 0x9E, 0xEB, 0x53, 0x5A, 0x5E}};

// The network addresses of a PnP-X device: one text, or a vector of texts.
inline constexpr PROPERTYKEY PKEY_PNPX_IpAddress = {
    {0x656A3BB3, 0xECC0, 0x43FD, {0x84, 0x77, 0x4A, 0xE0, 0x40, 0x4A, 0x96, 0xCD}}, 12297};

struct IFunctionDiscoveryNotification;

struct IFunctionInstance : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD dwStgAccess, IPropertyStore** ppIPropertyStore) = 0;
};

struct IFunctionInstanceCollection : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetCount(DWORD* pdwCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE Item(DWORD dwIndex, IFunctionInstance** ppIFunctionInstance) = 0;
};

struct IFunctionInstanceCollectionQuery : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AddPropertyConstraint(REFPROPERTYKEY Key, const PROPVARIANT* pv,
                                                          PropertyConstraint enumPropertyConstraint) = 0;
  // Runs the query synchronously: the collection holds every instance found.
  virtual HRESULT STDMETHODCALLTYPE Execute(IFunctionInstanceCollection** ppIFunctionInstanceCollection) = 0;
};

struct IFunctionDiscovery : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstanceCollectionQuery(
      LPCWSTR pszCategory, LPCWSTR pszSubCategory, BOOL fIncludeAllSubCategories,
      IFunctionDiscoveryNotification* pIFunctionDiscoveryNotification, ULONGLONG* pfdqcQueryContext,
      IFunctionInstanceCollectionQuery** ppIFunctionInstanceCollectionQuery) = 0;
};
