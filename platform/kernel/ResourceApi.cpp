// The resource functions of the platform over the resource directories of modules.
#include <memory>

#include "ResourceModules.h"
#include "winbase.h"
#include "winnls.h"

using standin::kernel::ModuleResources;
using standin::kernel::ResourceDirectory;
using standin::kernel::ResourceId;
using standin::kernel::ResourceRecord;

namespace {

// Null means failure with the last error already set, so callers just return. A module whose
// directory holds no records counts as a failure too. The shared pointer keeps the directory alive
// while the caller works on it.
std::shared_ptr<ResourceDirectory> DirectoryOf(HMODULE module) {
  DWORD error = ERROR_SUCCESS;
  std::shared_ptr<ResourceDirectory> directory = ModuleResources(module, &error);
  if (!directory) {
    SetLastError(error);
  } else if (directory->Empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return directory;
}

// The platform's choice for a language-neutral request.
const ResourceRecord* FindNeutral(const ResourceDirectory& directory, const ResourceId& type, const ResourceId& name,
                                  DWORD* error) {
  // The order is the user's interface language, then neutral, then US English; the first one
  // present wins. Each miss overwrites the error, which matters only if nothing is found at all.
  for (WORD language : {GetUserDefaultUILanguage(), static_cast<WORD>(LANG_NEUTRAL),
                        static_cast<WORD>(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))}) {
    if (const ResourceRecord* record = directory.Find(type, name, language, error)) return record;
  }
  // None of the preferred languages is there, so the first one in the directory's order is taken.
  // An empty list means the type or name itself is missing, and the error left by the last Find
  // says which.
  const std::vector<WORD> languages = directory.Languages(type, name);
  return languages.empty() ? nullptr : directory.Find(type, name, languages.front(), error);
}

}  // namespace

extern "C" {

// Only a neutral language goes through the fallbacks; any other must match exactly. Arguments are
// checked before the module, so a null type or name answers ERROR_INVALID_PARAMETER whatever the
// module is.
HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  ResourceId type, name;
  if (!ResourceId::FromArgument(lpType, type) || !ResourceId::FromArgument(lpName, name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<ResourceDirectory> directory = DirectoryOf(hModule);
  if (!directory) return nullptr;
  DWORD error = ERROR_SUCCESS;
  const ResourceRecord* record = wLanguage == LANG_NEUTRAL ? FindNeutral(*directory, type, name, &error)
                                                           : directory->Find(type, name, wLanguage, &error);
  if (!record) {
    SetLastError(error);
    return nullptr;
  }
  // The handle is the address of the record inside the directory, not a copy, so it is good only
  // as long as that directory lives. LoadResource and SizeofResource cast it straight back.
  return reinterpret_cast<HRSRC>(const_cast<ResourceRecord*>(record));
}

// Name and type come in the opposite order to FindResourceExW, so they are swapped here.
HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, LANG_NEUTRAL);
}

// The module is not looked at, since the record already knows its bytes. The result points at
// those bytes themselves; nothing is allocated or copied.
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const auto* record = reinterpret_cast<const ResourceRecord*>(hResInfo);
  // The platform hands out a non-null handle for an empty resource as well.
  static const BYTE kEmpty[1] = {0};
  return const_cast<BYTE*>(record->size == 0 ? kEmpty : record->data);
}

// LoadResource already answers the address of the bytes, so there is nothing left to do.
LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

// FALSE is the platform's answer for success here, and there is no allocation to release.
BOOL WINAPI FreeResource(HGLOBAL hResData) { return FALSE; }

// An empty resource also answers 0, but without setting the last error; only a null handle sets
// it.
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const ResourceRecord*>(hResInfo)->size;
}

BOOL WINAPI EnumResourceTypesW(HMODULE hModule, ENUMRESTYPEPROCW lpEnumFunc, LONG_PTR lParam) {
  if (lpEnumFunc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ResourceDirectory> directory = DirectoryOf(hModule);
  if (!directory) return FALSE;
  // Types() answers a copy that lives until the loop ends. A named type is passed as a pointer
  // into that copy, so a callback that wants to keep the name must copy it.
  for (const ResourceId& type : directory->Types()) {
    if (!lpEnumFunc(hModule, type.AsArgument(), lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL WINAPI EnumResourceNamesW(HMODULE hModule, LPCWSTR lpType, ENUMRESNAMEPROCW lpEnumFunc, LONG_PTR lParam) {
  ResourceId type;
  if (lpEnumFunc == nullptr || !ResourceId::FromArgument(lpType, type)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ResourceDirectory> directory = DirectoryOf(hModule);
  if (!directory) return FALSE;
  // Without this check an unknown type would give an empty list of names and the call would report
  // success.
  if (!directory->HasType(type)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (const ResourceId& name : directory->Names(type)) {
    // The callback gets the type just as the caller wrote it, while names come from the directory,
    // with a to z in upper case.
    if (!lpEnumFunc(hModule, lpType, name.AsArgument(), lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL WINAPI EnumResourceLanguagesW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, ENUMRESLANGPROCW lpEnumFunc,
                                   LONG_PTR lParam) {
  ResourceId type, name;
  if (lpEnumFunc == nullptr || !ResourceId::FromArgument(lpType, type) || !ResourceId::FromArgument(lpName, name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ResourceDirectory> directory = DirectoryOf(hModule);
  if (!directory) return FALSE;
  const std::vector<WORD> languages = directory->Languages(type, name);
  // A name that is present has at least one record and so at least one language. An empty list
  // therefore means the name or the type is missing, and HasType tells the two apart.
  if (languages.empty()) {
    SetLastError(directory->HasType(type) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (WORD language : languages) {
    if (!lpEnumFunc(hModule, lpType, lpName, language, lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

}  // extern "C"
