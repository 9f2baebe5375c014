// A window's longs (procedure, styles, id, user data, the extra bytes of its class) and its
// named properties.
#include <winuser.h>

#include <cstring>

#include "WindowRegistry.h"

using user::Registry;

namespace {

// The index is tested for being negative before the cast, because a negative int turned into
// size_t would wrap to a huge number. With 8 extra bytes and a size of 4, index 4 fits (4 + 4 = 8)
// and index 5 does not.
bool ExtraFits(const user::Window& window, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > window.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

// The named longs have negative indexes, so they never collide with offsets into the extra bytes,
// which start at 0. The size matters for the extra bytes alone. A result of 0 may be a stored zero
// or a failure; the last error tells a failure apart.
LONG_PTR ReadLong(HWND hWnd, int nIndex, size_t size) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) != 0 ? window->parent : window->owner);
    case GWLP_ID:
      return window->id;
    case GWL_STYLE:
      // The cast through LONG extends the sign: a style with the top bit set (WS_POPUP) comes back
      // as a negative LONG_PTR where that type is 64 bits wide.
      return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA:
      return window->userData;
    default:
      break;
  }
  if (!ExtraFits(*window, nIndex, size)) return 0;
  if (size == sizeof(LONG)) {
    LONG value;
    // Copied byte by byte because the offset need not be aligned for a LONG.
    std::memcpy(&value, window->extra.data() + nIndex, sizeof(value));
    return value;
  }
  LONG_PTR value;
  std::memcpy(&value, window->extra.data() + nIndex, sizeof(value));
  return value;
}

// The window is told before and after the store. Its procedure may edit styleNew during
// WM_STYLECHANGING, so the field takes the value from the structure and not the one passed in. The
// field lies inside the window, which the caller's shared pointer keeps alive while the messages
// run.
void ChangeStyle(HWND hWnd, int nIndex, DWORD& field, DWORD value) {
  STYLESTRUCT change{field, value};
  SendMessageW(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
  field = change.styleNew;
  SendMessageW(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
}

LONG_PTR WriteLong(HWND hWnd, int nIndex, LONG_PTR value, size_t size) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return 0;
  // Read before any store, since each successful path hands back the previous value.
  const LONG_PTR old = ReadLong(hWnd, nIndex, size);
  switch (nIndex) {
    case GWLP_WNDPROC:
      // A null procedure is refused before the store, so the window keeps the one it has.
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      window->procedure = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      window->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      if ((window->style & WS_CHILD) == 0) window->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      window->id = value;
      return old;
    case GWL_STYLE:
      ChangeStyle(hWnd, nIndex, window->style, static_cast<DWORD>(value));
      return old;
    case GWL_EXSTYLE:
      ChangeStyle(hWnd, nIndex, window->exStyle, static_cast<DWORD>(value));
      return old;
    case GWLP_USERDATA:
      window->userData = value;
      return old;
    default:
      break;
  }
  if (!ExtraFits(*window, nIndex, size)) return 0;
  if (size == sizeof(LONG)) {
    // Only the low 32 bits are written, so a LONG stored at offset 0 leaves bytes 4 to 7 as they
    // were.
    const LONG narrow = static_cast<LONG>(value);
    std::memcpy(window->extra.data() + nIndex, &narrow, sizeof(narrow));
  } else {
    std::memcpy(window->extra.data() + nIndex, &value, sizeof(value));
  }
  return old;
}

}  // namespace

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) { return ReadLong(hWnd, nIndex, sizeof(LONG_PTR)); }

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return WriteLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(ReadLong(hWnd, nIndex, sizeof(LONG))); }

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(WriteLong(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}

// Names compare without regard to case, and an atom is first turned into text, so atom 123 and the
// string "#123" reach the same property. An existing entry is overwritten in place, which keeps
// each name unique in the list.
BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || lpString == nullptr) return FALSE;
  const std::u16string key = user::NameOf(lpString);
  for (auto& property : window->properties) {
    if (user::SameName(property.first, key.c_str())) {
      property.second = hData;
      return TRUE;
    }
  }
  window->properties.emplace_back(key, hData);
  return TRUE;
}

// Null means an unknown window, a null name, a missing property or a property stored with a null
// handle.
HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || lpString == nullptr) return nullptr;
  const std::u16string key = user::NameOf(lpString);
  for (const auto& property : window->properties) {
    if (user::SameName(property.first, key.c_str())) return property.second;
  }
  return nullptr;
}

HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || lpString == nullptr) return nullptr;
  const std::u16string key = user::NameOf(lpString);
  for (auto place = window->properties.begin(); place != window->properties.end(); ++place) {
    if (user::SameName(place->first, key.c_str())) {
      // The handle is taken out before the erase, which invalidates the iterator. The data itself
      // is not freed; it goes back to the caller.
      HANDLE data = place->second;
      window->properties.erase(place);
      return data;
    }
  }
  return nullptr;
}

}  // extern "C"
