// The engine's small file reader (colour-map files): a path, a mode and a position; the file is
// opened on demand and never read past its end.
#pragma once

#include <windows.h>

class CDrvFile {
 public:
  // Mode flags.
  static constexpr DWORD kRead = 0x1;
  static constexpr DWORD kWrite = 0x2;
  static constexpr DWORD kWriteAppend = 0x4;
  static constexpr LONG kDefaultShare = -1;

  CDrvFile(LPCWSTR path, DWORD mode, LONG share = kDefaultShare);
  ~CDrvFile();
  CDrvFile(const CDrvFile&) = delete;
  CDrvFile& operator=(const CDrvFile&) = delete;

  // (Re)opens the path with the mode's access and moves to the kept position, clamped to the
  // file size. FALSE when the file cannot be opened or positioned.
  [[nodiscard]] BOOL ReOpen();
  // Reads at most the bytes left before the end of the file; returns the count (0 on failure).
  [[nodiscard]] DWORD Read(void* buffer, DWORD byteCount);
  // Closes the file and clears the mode.
  DWORD Close();

  // Moves the position (applied to the open file, or at the next ReOpen).
  [[nodiscard]] BOOL SetPosition(DWORD position);
  DWORD GetPosition() const { return m_dwPosition; }
  // Size of the open file, 0 when it is not open.
  DWORD GetSize() const;
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  WCHAR m_szPath[MAX_PATH] = {};
  DWORD m_dwMode = 0;
  LONG m_lShare = kDefaultShare;
  DWORD m_dwPosition = 0;
};
