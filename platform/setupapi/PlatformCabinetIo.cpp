#include "PlatformCabinetIo.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "windows.h"

namespace setupapi {
namespace {

struct PlatformFile {
  HANDLE handle;
};

thread_local DWORD t_lastOpenError = ERROR_SUCCESS;
thread_local DWORD t_lastWriteError = ERROR_SUCCESS;

mspack_file* Open(mspack_system*, const char* filename, int mode) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case MSPACK_SYS_OPEN_READ:
      break;
    case MSPACK_SYS_OPEN_WRITE:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case MSPACK_SYS_OPEN_UPDATE:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    case MSPACK_SYS_OPEN_APPEND:
      access = GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
    default:
      return nullptr;
  }
  // No exception may cross the cabinet library's C code: memory running out fails the open, and
  // the file opened so far is closed again.
  std::u16string path;
  try {
    path = PlatformCabinetIo::FromUtf8(filename);
  } catch (const std::bad_alloc&) {
    t_lastOpenError = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  HANDLE handle =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    t_lastOpenError = GetLastError();
    return nullptr;
  }
  auto* file = new (std::nothrow) PlatformFile{handle};
  if (file == nullptr) {
    CloseHandle(handle);
    t_lastOpenError = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  if (mode == MSPACK_SYS_OPEN_APPEND) SetFilePointer(handle, 0, nullptr, FILE_END);
  return reinterpret_cast<mspack_file*>(file);
}

HANDLE HandleOf(mspack_file* file) { return reinterpret_cast<PlatformFile*>(file)->handle; }

void Close(mspack_file* file) {
  if (!file) return;
  CloseHandle(HandleOf(file));
  delete reinterpret_cast<PlatformFile*>(file);
}

// libmspack passes a null file on when a cabinet's last data block claims to continue in the next
// cabinet of a set that is not there: it has closed the cabinet, yet a later member of the same
// folder reads on through the null file. Every access through a null file fails, and with it that
// member's extraction.
int Read(mspack_file* file, void* buffer, int bytes) {
  DWORD done = 0;
  if (!file || bytes < 0 || !ReadFile(HandleOf(file), buffer, static_cast<DWORD>(bytes), &done, nullptr)) return -1;
  return static_cast<int>(done);
}

int Write(mspack_file* file, void* buffer, int bytes) {
  DWORD done = 0;
  if (!file || bytes < 0 || !WriteFile(HandleOf(file), buffer, static_cast<DWORD>(bytes), &done, nullptr)) {
    t_lastWriteError = file && bytes >= 0 ? GetLastError() : ERROR_INVALID_PARAMETER;
    return -1;
  }
  return static_cast<int>(done);
}

int Seek(mspack_file* file, off_t offset, int mode) {
  if (!file) return -1;
  DWORD method = mode == MSPACK_SYS_SEEK_CUR ? FILE_CURRENT : mode == MSPACK_SYS_SEEK_END ? FILE_END : FILE_BEGIN;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return SetFilePointerEx(HandleOf(file), distance, nullptr, method) ? 0 : -1;
}

off_t Tell(mspack_file* file) {
  if (!file) return -1;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(HandleOf(file), zero, &position, FILE_CURRENT)) return -1;
  return static_cast<off_t>(position.QuadPart);
}

// The library's diagnostics about damaged cabinets; the result codes carry what callers need.
void Message(mspack_file*, const char*, ...) {}

void* Alloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }

void Free(void* pointer) { std::free(pointer); }

void Copy(void* source, void* destination, size_t bytes) { std::memmove(destination, source, bytes); }

mspack_system g_system = {Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr};

}  // namespace

mspack_system* PlatformCabinetIo::System() { return &g_system; }

DWORD PlatformCabinetIo::LastOpenError() { return t_lastOpenError; }

DWORD PlatformCabinetIo::LastWriteError() { return t_lastWriteError; }

std::string PlatformCabinetIo::ToUtf8(const std::u16string& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), converted.data(), size, nullptr,
                        nullptr);
  }
  return converted;
}

std::u16string PlatformCabinetIo::FromUtf8(const char* text) {
  if (!text || !*text) return {};
  int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (size <= 0) return {};
  std::u16string converted(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, converted.data(), size);
  converted.resize(static_cast<size_t>(size) - 1);
  return converted;
}

}  // namespace setupapi
