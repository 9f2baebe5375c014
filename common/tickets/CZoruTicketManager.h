// Base of the objects that answer one kind of question from the product data file. The slots
// below are the whole virtual table of every ticket manager; the base answers 0 to all of them
// and each manager fills the ones it needs.
#pragma once

#include <windows.h>

#include <list>

class CZoruConfigController;

// Receives one description record (container, window or widget) and the caller's user value.
using ZoruEnumCallback = DWORD (*)(void* record, LONG_PTR userValue);

class CZoruTicketManager {
 public:
  CZoruTicketManager() = default;
  virtual ~CZoruTicketManager();

  [[nodiscard]] virtual DWORD SetTicket(LPCWSTR dataFilePath);
  [[nodiscard]] virtual DWORD EnumContainer(LPCWSTR containerName, ZoruEnumCallback callback, LONG_PTR userValue);
  [[nodiscard]] virtual DWORD EnumWindows(DWORD containerId, ZoruEnumCallback callback, LONG_PTR userValue,
                                          BOOL skipKnownFamily);
  [[nodiscard]] virtual DWORD fillFeatureBasicInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                   DWORD mode, DWORD* regionPair);
  [[nodiscard]] virtual DWORD fillFeatureUIInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                DWORD mode);
  [[nodiscard]] virtual DWORD fillFeaturePTPCInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                  DWORD mode);
  [[nodiscard]] virtual DWORD fillTreeViewFeatureInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                                      DWORD mode);
  virtual DWORD Reserved8();
  [[nodiscard]] virtual DWORD EnumWidgets(DWORD containerId, DWORD windowId, ZoruEnumCallback callback,
                                          LONG_PTR userValue);
  virtual DWORD Reserved10();
  [[nodiscard]] virtual DWORD GetFrameTypefromContainerName(LPCWSTR containerName, DWORD* frameKind);
  virtual DWORD Reserved12();
  virtual DWORD Reserved13();
};
