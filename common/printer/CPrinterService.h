// The system's handle on one printer queue: its name, driver and port, whether it is local, the
// driver's INI file and component files, the printer utility, the local path of the product data
// file and the printer's user GUID. Built on the stack where such a question arises; cheap until
// Initialize, which locates the driver files and makes sure the data file is available.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <memory>

#include "common/ports/PortType.h"

class CPrinterService {
 public:
  static constexpr size_t PathChars = MAX_PATH;
  static constexpr size_t ComponentChars = 50;
  // Kinds of getRandomFileName.
  static constexpr int RandomDataFile = 0;
  static constexpr int RandomHelpFile = 1;

  // Reopens the printer of the handle by name with full access and owns that handle; when that
  // fails, borrows the given one. A null handle stays null.
  explicit CPrinterService(HANDLE hPrinter);
  // Opens the printer with full access, failing that with use access; null when both fail.
  explicit CPrinterService(LPCWSTR printerName);
  virtual ~CPrinterService();
  CPrinterService(const CPrinterService&) = delete;
  CPrinterService& operator=(const CPrinterService&) = delete;

  [[nodiscard]] virtual BOOL GetPrinterName(LPWSTR out, DWORD count);
  [[nodiscard]] virtual BOOL IsPrinterUtilityInstalled(int* installed);
  [[nodiscard]] virtual BOOL GetPrinterUtilityPath(LPWSTR out);
  // Whether the installed large-format utility takes a job's identifier ("UUID_Available" is 1).
  [[nodiscard]] BOOL IsUuidAvailable();
  // 0 and the data file's local path (260 characters); ZORU_FAILURE before a successful Initialize.
  [[nodiscard]] virtual DWORD DWGetZDFPath(LPWSTR out);
  virtual PortType IdentifyPort();

  // Finds the driver's files and makes the data file available; FALSE (logged) when either fails,
  // and the paths then answer with failure.
  [[nodiscard]] BOOL Initialize();
  // Initialize, once.
  [[nodiscard]] BOOL EnsureInitialized() { return m_bInitialized || Initialize(); }
  [[nodiscard]] BOOL GetDriverName(LPWSTR out);
  // A zero-initialised local-heap block the caller frees with LocalFree. Memory running out on the
  // way is thrown, also when the spooler's own call runs out.
  [[nodiscard]] BOOL getDriverInfo3Struct(DRIVER_INFO_3W** out);
  // The tag's value (at most 49 characters) from the driver INI's section; null or empty section
  // means "ComponentFiles".
  [[nodiscard]] BOOL GetComponentFileName(LPWSTR out, LPCWSTR tag, LPCWSTR section);
  // The driver directory's "\3\" folder and the tag's "ComponentFiles" value; out holds 256.
  [[nodiscard]] BOOL getFilePathFromTag(LPCWSTR tag, LPWSTR out);
  [[nodiscard]] BOOL IsPrintDirectlyToPrinter(int* directly);
  // PRINTER_INFO_2W in a zero-initialised block owned by the caller.
  [[nodiscard]] BOOL GetPrinterInfo2(std::unique_ptr<BYTE[]>& block);
  [[nodiscard]] BOOL GetPortName(LPWSTR out, size_t count);
  [[nodiscard]] BOOL isPrinterLocal();
  [[nodiscard]] BOOL IsPrinterDataAccessDenied();
  [[nodiscard]] BOOL bIsNetworkPort();
  [[nodiscard]] BOOL BSetPrinterIPForEWS();
  [[nodiscard]] BOOL BIsKnownDriverFamily();
  [[nodiscard]] DWORD CreateGUID();
  // prefix + a random number + ".zdf" (kind 0) or ".chm" (kind 1), naming no existing file; empty
  // when ten candidates all exist.
  void getRandomFileName(LPCWSTR prefix, LPWSTR out, int kind);
  // The option stored for the feature in the per-user feature store; unchanged when none is.
  void GetStoredFeatureOption(DWORD featureId, DWORD* optionId);

  // One string of a file's version resource ("ProductVersion", "FileDescription" ...) in the first
  // language of its translation table, copied into out (length characters, cut to length - 1 and
  // terminated) (CPrinterServiceVersions.cpp).
  [[nodiscard]] BOOL GetVersionStringFileInfo(LPCWSTR filePath, LPCWSTR key, LPWSTR out, UINT length);

  // Ports and addresses (CPrinterServicePorts.cpp). out holds 256 characters.
  [[nodiscard]] BOOL GetIPAddressForPort(LPCWSTR portName, LPWSTR out);
  [[nodiscard]] BOOL QueryPortIPAddress(LPCWSTR portName, LPWSTR out);
  // The device URL of a web link: out holds 260 characters.
  [[nodiscard]] BOOL GetCompleteURLFromWebLink(LPCWSTR link, LPWSTR out);
  // Puts an IPv6 address (not empty) in brackets, in place; answers the buffer.
  LPWSTR PWGetIPV6Address(LPWSTR address, size_t capacity);

  // Read by the libraries that hold a service.
  HANDLE PrinterHandle() const { return m_hPrinter; }
  [[nodiscard]] BOOL IsInitialized() const { return m_bInitialized; }
  // The driver's dependent file whose name contains "QXIHL" (the help cabinet), upper-cased.
  LPCWSTR QXIHLFilePath() const { return m_wcsQXIHLPath; }

 private:
  [[nodiscard]] DWORD initializeZDFPath();
  void LoadPrinterUtilityPath();
  // The printer information of a level in a zero-initialised block; false when it cannot be read.
  [[nodiscard]] bool QueryPrinter(DWORD level, std::unique_ptr<BYTE[]>& block);
  // The printer's information of level 2 or 4 as the service first read it; null while it cannot
  // be read. What the service takes from it (the printer's name, port and whether it is local)
  // stays while the service lives, and making one devmode asks for it dozens of times.
  [[nodiscard]] const BYTE* PrinterInfo(DWORD level);
  // The model id of a printer that is not local, read through its own handle; resets the
  // per-user data-file cache when the model changed.
  [[nodiscard]] DWORD ReadRemoteModelId(DWORD* modelId);

  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<BYTE[]> m_printerInfo2;
  std::unique_ptr<BYTE[]> m_printerInfo4;
  BOOL m_bBorrowed = FALSE;
  WCHAR m_wcsIniPath[PathChars] = {};
  WCHAR m_wcsQXIHLPath[PathChars] = {};
  WCHAR m_wcsZDFCabPath[PathChars] = {};
  WCHAR m_wcsPrinterUtilityPath[PathChars] = {};
  WCHAR m_wcsLocalZDFPath[PathChars] = {};
  BOOL m_bInitialized = FALSE;
  BOOL m_bUtilityFound = FALSE;
};
