// One query of the printer through the outside host-I/O library "ocellink.dll" of the driver
// folder: binds the library, opens a context on the printer's queue and asks for the loaded media
// or the printer's model. The users free what it binds: they delete the context, release the
// answers and unload the library when done.
#pragma once

#include <ocellink.h>
#include <windows.h>

#include "common/ownership/ModuleHandle.h"
#include "common/ports/PortType.h"

class CPrinterService;

class CHstIOQuery {
 public:
  static constexpr DWORD QueryTimeout = 1000000;
  static constexpr size_t ModelNameBytes = MAX_PATH;

  // The library folder is the local printer-driver directory's "\3\" folder; nothing is loaded.
  explicit CHstIOQuery(CPrinterService* printerService);
  virtual ~CHstIOQuery() = default;
  CHstIOQuery(const CHstIOQuery&) = delete;
  CHstIOQuery& operator=(const CHstIOQuery&) = delete;

  // Loads the library and binds its eight calls; 1 only when all of them were bound.
  [[nodiscard]] BOOL LoadTellmar();
  // The product-data value of key 2 of the printer's data file as a number, 0 when missing.
  DWORD GetDataProtocolFromZDF();
  // Opens a context on the printer's queue with the query time-out; 1 when it is open.
  [[nodiscard]] BOOL initQuery(void** context);
  // The media status chain (the library's memory) and its length; 1 on success.
  [[nodiscard]] BOOL getMediaInfo(void* context, QXDTSTAT_MEDIA_STATUS** chain, DWORD* count);
  // The printer's model name (8-bit, cut to ModelNameBytes with its terminator); 1 when a
  // non-empty name was copied.
  [[nodiscard]] BOOL getPrinterInfo(void* context, DWORD infoKind, char* modelName);
  // Receives the library's log lines.
  static void CHstIOQueryLoggerCallback(DWORD level, const char* message);

  // What the users free.
  void DeleteContext(void* context);
  void ReleaseMemory(void* context, void* record);
  [[nodiscard]] BOOL IsLoaded() const { return m_hLibrary ? TRUE : FALSE; }
  void UnloadLibrary();
  PortType LastPortType() const { return m_ePortType; }

 private:
  template <typename TFunction>
  TFunction Bind(const char* name);

  WCHAR m_wcsLibraryFolder[MAX_PATH] = {};
  CPrinterService* m_pPrinterService;
  PortType m_ePortType = port_none;
  ModuleHandle m_hLibrary;
  PFN_QXDTSTAT_CreateContext m_pfnCreateContext = nullptr;
  PFN_QXDTSTAT_DeleteContext m_pfnDeleteContext = nullptr;
  PFN_QXDTSTAT_SetContextTimeout m_pfnSetContextTimeout = nullptr;
  PFN_QXDTSTAT_GetPrinterMediaStatus m_pfnGetPrinterMediaStatus = nullptr;
  PFN_QXDTSTAT_ReleaseMemory m_pfnReleaseMemory = nullptr;
  PFN_QXDTSTAT_GetPrinterInfo m_pfnGetPrinterInfo = nullptr;
};
