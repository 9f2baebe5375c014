// What the data-file acquisition asks of the printer it serves: the printer's handle and whether
// it is this machine's own, its per-user values, the driver INI's component names and a fresh file
// name. The printer service answers through an adapter of its own, so the arrow between the two
// runs one way: the printer service uses the data-file code, never the other way round.
#pragma once

#include <windows.h>

class IZDFPrinterAccess {
 public:
  // Component names of the driver INI have at most this many characters with the terminator.
  static constexpr size_t ComponentChars = 50;

  virtual ~IZDFPrinterAccess() = default;

  // The printer's handle, for its printer-data values.
  virtual HANDLE PrinterHandle() = 0;
  // True for a printer of this machine: the data file's path is kept in its printer data. Any
  // other printer keeps it in its per-user key.
  virtual bool IsLocal() = 0;
  // A value of the printer's per-user sub-key keyName: a zero-initialised local-heap block the
  // caller frees with LocalFree, a text always terminated; false when it cannot be read.
  virtual bool ReadUserValue(LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) = 0;
  // Writes a value of the printer's per-user sub-key keyName; false when it cannot be written.
  virtual bool WriteUserValue(LPCWSTR keyName, LPCWSTR valueName, const BYTE* data, DWORD size, DWORD type) = 0;
  // The tag's value (ComponentChars) from the driver INI's section; a null or empty section means
  // "ComponentFiles". False when the INI has none.
  virtual bool GetComponentFileName(LPWSTR out, LPCWSTR tag, LPCWSTR section) = 0;
  // folder + a random number + ".zdf" (260 characters), naming no existing file; empty when no
  // such name was found.
  virtual void GetRandomDataFileName(LPCWSTR folder, LPWSTR out) = 0;
};
