/*
 * Wraps one Win32 file handle together with a position that outlives it. The position can be set
 * while the file is closed; ReOpen clamps it and applies it to the new handle, and Read opens the
 * file if needed and advances it by the bytes actually read. Close also clears the mode, so the
 * object cannot read afterwards.
 */
#include "engine/file/CDrvFile.h"

#include <algorithm>

#include "common/diagnostics/ZLog.h"

CDrvFile::CDrvFile(LPCWSTR path, DWORD mode, LONG share) : m_dwMode(mode), m_lShare(share) {
  if (path) {
    // Longer paths are cut to MAX_PATH - 1 characters, leaving room for the terminator.
    size_t length = 0;
    while (length + 1 < MAX_PATH && path[length] != u'\0') ++length;
    std::copy_n(path, length, m_szPath);
    m_szPath[length] = u'\0';
  }
}

CDrvFile::~CDrvFile() {
  if (IsOpen()) CloseHandle(m_hFile);
}

BOOL CDrvFile::ReOpen() {
  if (IsOpen()) {
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
  }
  const bool writing = (m_dwMode & (kWrite | kWriteAppend)) != 0;
  DWORD access = 0;
  if (m_dwMode & kRead) access |= GENERIC_READ;
  if (writing) access |= GENERIC_WRITE;
  // By default a writer shares nothing and a reader allows other readers. An explicit value keeps
  // only its read and write sharing bits.
  const DWORD share = m_lShare != kDefaultShare ? static_cast<DWORD>(m_lShare) & 3u : (writing ? 0u : FILE_SHARE_READ);
  // Write modes create a missing file and keep existing contents; a read-only open fails if the
  // file is missing.
  m_hFile = CreateFileW(m_szPath, access, share, nullptr, writing ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
  if (!IsOpen()) {
    // A UTF-16 unit takes at most three bytes in UTF-8.
    char narrow[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, m_szPath, -1, narrow, sizeof(narrow) - 1, nullptr, nullptr);
    ZLogMessage(LogLevel::Error, u"CDrvFile::ReOpen", __LINE__, u"Cannot open %S file", narrow);
    return FALSE;
  }
  // The clamp has to wait until the file is open, because GetSize gives 0 before that.
  m_dwPosition = std::min(m_dwPosition, GetSize());
  if (SetFilePointer(m_hFile, static_cast<LONG>(m_dwPosition), nullptr, FILE_BEGIN) != m_dwPosition) {
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    return FALSE;
  }
  return TRUE;
}

DWORD CDrvFile::Read(void* buffer, DWORD byteCount) {
  if (!(m_dwMode & kRead) || !buffer) return 0;
  if (!IsOpen() && !ReOpen()) return 0;
  const DWORD size = GetSize();
  // With 10 bytes, position 8 and a request for 16, this gives 2.
  const DWORD wanted = m_dwPosition < size ? std::min(byteCount, size - m_dwPosition) : 0;
  if (wanted == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, wanted, &read, nullptr)) return 0;
  m_dwPosition += read;
  return read;
}

DWORD CDrvFile::Close() {
  if (IsOpen()) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_dwMode = 0;
  m_lShare = kDefaultShare;
  return 1;
}

BOOL CDrvFile::SetPosition(DWORD position) {
  m_dwPosition = position;
  if (!IsOpen()) return TRUE;
  m_dwPosition = std::min(m_dwPosition, GetSize());
  return SetFilePointer(m_hFile, static_cast<LONG>(m_dwPosition), nullptr, FILE_BEGIN) == m_dwPosition;
}

DWORD CDrvFile::GetSize() const {
  if (!IsOpen()) return 0;
  const DWORD size = GetFileSize(m_hFile, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : size;
}
