// Function Discovery on the calling thread: finds the PnP-X device behind a WSD port and reads
// its network address. Lives on the stack of one query; undoes its COM initialisation when done.
#pragma once

#include <functiondiscovery.h>

class CFunctionDiscoveryHelper {
 public:
  CFunctionDiscoveryHelper() = default;
  ~CFunctionDiscoveryHelper();
  CFunctionDiscoveryHelper(const CFunctionDiscoveryHelper&) = delete;
  CFunctionDiscoveryHelper& operator=(const CFunctionDiscoveryHelper&) = delete;

  // Initialises COM (multithreaded; a thread of the other model keeps its own) and creates the
  // Function Discovery object.
  [[nodiscard]] HRESULT Initialize();
  // Queries the PnP category, all sub-categories, for instances whose port-name property equals
  // the port; an empty result is a failure.
  [[nodiscard]] HRESULT QueryInstancesOfPort(LPCWSTR portName);
  // The address of the first instance that reports one as a text or a non-empty vector of texts
  // (the vector's last element); S_OK with a non-empty text cut to capacity - 1, else E_FAIL.
  [[nodiscard]] HRESULT GetIpAddress(LPWSTR out, size_t capacity);

 private:
  [[nodiscard]] static HRESULT AddressOfInstance(IFunctionInstance* instance, LPWSTR out, size_t capacity,
                                                 bool* decided);

  BOOL m_bComInitialized = FALSE;
  IFunctionDiscovery* m_pFunctionDiscovery = nullptr;
  IFunctionInstanceCollection* m_pCollection = nullptr;
};
