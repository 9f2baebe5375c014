// Bitmaps and icons from a module's resources, the system's own icons and cursors, and icons drawn
// on a device context. An icon is a picture and its mask, two bitmaps of the screen's format: the
// mask (white where the icon is transparent, black where it covers) is ANDed, the picture XORed.
#include <windows.h>
#include <winuser.h>

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "PackedDib.h"

namespace {

// Turns resource bytes into GDI bitmaps, and keeps icons as pairs of bitmaps behind handles that
// are counted up rather than given by the system. LoadImageW is the way in for bitmaps, icons and
// cursors alike: module images are found, parsed and converted, while system icons are drawn on
// demand. Icons end up in one process-wide table, where DrawIconEx and DestroyIcon look them up by
// handle. One mutex guards that table, the shared images and the current cursor, and it is not
// held while an image is made.
constexpr int kDefaultIconSide = 32;

// Copying this struct copies the bitmap handles, not the bitmaps. The entry in the icon table
// stands for ownership, so only the path that removes the entry deletes them.
struct Icon {
  HBITMAP picture = nullptr;
  HBITMAP mask = nullptr;
  int width = 0;
  int height = 0;
  bool shared = false;  // LR_SHARED or a system icon: DestroyIcon leaves it
};

// A shared image by module, resource name, type and size asked for.
using SharedKey = std::tuple<HMODULE, ULONG_PTR, UINT, int, int>;

// The lock covers every other field. It is not recursive, so code holding it must not call AddIcon
// or SharedImage.
struct ImageTables {
  std::mutex lock;
  std::map<HICON, Icon> icons;
  std::map<SharedKey, HANDLE> shared;
  ULONG_PTR nextIcon = 0x7C0000;
  HCURSOR cursor = nullptr;
};

ImageTables& Tables() {
  static ImageTables* tables = new ImageTables();  // outlives every static that holds an icon
  return *tables;
}

// Pairs GetDC with ReleaseDC on every return path. Copying is disabled because a copy would
// release the same context twice.
class ScreenContext {
 public:
  ScreenContext() : m_dc(GetDC(nullptr)) {}
  ~ScreenContext() { ReleaseDC(nullptr, m_dc); }
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HDC m_dc;
};

// A COLORREF holds red in its lowest byte, while an RGBQUAD is laid out blue, green, red, so the
// channels are passed in reverse.
RGBQUAD Quad(COLORREF colour) { return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0}; }

bool SameColour(const RGBQUAD& quad, BYTE red, BYTE green, BYTE blue) {
  return quad.rgbRed == red && quad.rgbGreen == green && quad.rgbBlue == blue;
}

// The index of the top-left pixel (the last row of a bottom-up picture) in a colour table.
size_t TopLeftIndex(user::PackedDib& dib) {
  // The leftmost pixel sits in the high bits of its byte, so the shift leaves just its index: at 4
  // bits a pixel, 0x7A >> 4 gives 7; at 8 bits the shift is 0 and the whole byte is the index.
  const WORD depth = dib.Info()->bmiHeader.biBitCount;
  const BYTE first = dib.bits[user::DibStride(dib.width, depth) * static_cast<size_t>(dib.height - 1)];
  return static_cast<size_t>(first >> (8 - depth));
}

// Recolours by editing the colour table alone, so every pixel using an entry changes with it and
// the pixel data stays as it is. It must run before BitmapOf, which converts through this table.
void MapColours(user::PackedDib& dib, UINT flags) {
  RGBQUAD* colours = dib.Colours();
  const size_t count = dib.ColourCount();
  if ((flags & LR_LOADTRANSPARENT) != 0 && count != 0) {
    const size_t index = TopLeftIndex(dib);
    // A table may hold fewer colours than the depth can index, for example 10 entries at 4 bits a
    // pixel with a top-left index of 12; such a picture is left unchanged.
    if (index < count) colours[index] = Quad(GetSysColor(COLOR_WINDOW));
  }
  if ((flags & LR_LOADMAP3DCOLORS) == 0) return;
  for (size_t i = 0; i < count; ++i) {
    // Only exact greys match; (128, 128, 129) keeps its colour. The chain maps an entry at most
    // once, so a system colour just written is not mapped again.
    if (SameColour(colours[i], 128, 128, 128)) {
      colours[i] = Quad(GetSysColor(COLOR_3DSHADOW));
    } else if (SameColour(colours[i], 192, 192, 192)) {
      colours[i] = Quad(GetSysColor(COLOR_3DFACE));
    } else if (SameColour(colours[i], 223, 223, 223)) {
      colours[i] = Quad(GetSysColor(COLOR_3DLIGHT));
    }
  }
}

// The caller owns the bitmap returned and gets null on failure. The flags choose its format: the
// resource's own for a DIB section, one bit a pixel for monochrome, otherwise the screen's.
HBITMAP BitmapOf(user::PackedDib& dib, UINT flags) {
  ScreenContext screen;
  const LONG width = dib.width;
  const LONG height = dib.height;
  if ((flags & LR_CREATEDIBSECTION) != 0) {
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen.Get(), dib.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section != nullptr && bits != nullptr) {
      // The section is created from the same header, so its rows have the same stride and order
      // and the bits can be copied in one block.
      std::memcpy(bits, dib.bits, user::DibStride(width, dib.Info()->bmiHeader.biBitCount) * height);
    }
    return section;
  }
  HBITMAP bitmap = (flags & LR_MONOCHROME) != 0 ? CreateBitmap(width, height, 1, 1, nullptr)
                                                : CreateCompatibleBitmap(screen.Get(), width, height);
  if (bitmap == nullptr) return nullptr;
  // SetDIBits returns the number of rows it set, so 0 means that nothing was converted and the new
  // bitmap has to be freed here.
  if (SetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(height), dib.bits, dib.Info(), DIB_RGB_COLORS) == 0) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

// The mask as a picture of the screen's format: a set bit (transparent) white, a clear one black.
HBITMAP MaskOf(const user::PackedDib& dib) {
  std::vector<DWORD> pixels(static_cast<size_t>(dib.width) * dib.height);
  const size_t stride = user::DibStride(dib.width, 1);
  for (LONG y = 0; y < dib.height; ++y) {
    const BYTE* row = dib.maskBits + stride * y;
    for (LONG x = 0; x < dib.width; ++x) {
      // The highest bit of each byte is the leftmost pixel: for x = 10 this tests byte 1 with 0x80
      // >> 2, which is 0x20.
      const bool transparent = (row[x / 8] & (0x80 >> (x % 8))) != 0;
      pixels[static_cast<size_t>(y) * dib.width + x] = transparent ? 0x00FFFFFF : 0;
    }
  }
  BITMAPINFO info{};
  // The positive height declares the rows bottom-up. They were copied above in their stored order,
  // so mask and picture keep the same orientation.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), dib.width, dib.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  ScreenContext screen;
  HBITMAP mask = CreateCompatibleBitmap(screen.Get(), dib.width, dib.height);
  if (mask != nullptr) SetDIBits(screen.Get(), mask, 0, static_cast<UINT>(dib.height), pixels.data(), &info, 0);
  return mask;
}

// Takes the lock itself, so it must be called without it. Handles are counted up and not reused,
// so a destroyed icon's handle does not come to name a later one.
HICON AddIcon(const Icon& icon) {
  ImageTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  HICON handle = reinterpret_cast<HICON>(tables.nextIcon++);
  tables.icons[handle] = icon;
  return handle;
}

// Both bitmaps pass to the icon table on success. If either cannot be made, the other is deleted,
// so no half icon is registered. The icon keeps the image's stored size; scaling is left to
// DrawIconEx.
HICON IconFromImage(user::PackedDib& dib, bool shared) {
  Icon icon;
  icon.picture = BitmapOf(dib, 0);
  icon.mask = MaskOf(dib);
  if (icon.picture == nullptr || icon.mask == nullptr) {
    if (icon.picture != nullptr) DeleteObject(icon.picture);
    if (icon.mask != nullptr) DeleteObject(icon.mask);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  icon.width = dib.width;
  icon.height = dib.height;
  icon.shared = shared;
  return AddIcon(icon);
}

// The bytes belong to the loaded module and must not be freed. The size is written only once the
// resource is found, so callers look at it only after a non-null result.
const BYTE* ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD* size) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  *size = SizeofResource(module, found);
  return loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
}

HBITMAP LoadModuleBitmap(HMODULE module, LPCWSTR name, UINT flags) {
  DWORD size = 0;
  const BYTE* bytes = ResourceBytes(module, name, RT_BITMAP, &size);
  if (bytes == nullptr) return nullptr;
  user::PackedDib dib;
  if (!user::ReadPackedDib(bytes, size, false, dib)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  MapColours(dib, flags);
  return BitmapOf(dib, flags);
}

#pragma pack(push, 2)
// Packing to 2 drops the two bytes of padding that DWORD alignment would add at the end. Entries
// follow one another every 14 bytes in the resource, so a 16-byte struct would misread all after
// the first.
struct GroupIconEntry {
  BYTE width;  // 0 stands for 256
  BYTE height;
  BYTE colourCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytesInRes;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

int Side(BYTE stored) { return stored == 0 ? 256 : stored; }

// The group's image nearest the size asked for (0: the first image's), the deepest among equals.
bool PickIconImage(const BYTE* group, DWORD size, int cx, int cy, WORD* id) {
  // The entries start after a 6-byte header whose count is at offset 4. Two images therefore need
  // 6 + 2 * 14 = 34 bytes, and a shorter group is refused before any entry is read.
  if (size < 6) return false;
  WORD count = 0;
  std::memcpy(&count, group + 4, sizeof(count));
  if (count == 0 || size < 6 + static_cast<DWORD>(count) * sizeof(GroupIconEntry)) return false;
  GroupIconEntry first;
  std::memcpy(&first, group + 6, sizeof(first));
  if (cx == 0) cx = Side(first.width);
  if (cy == 0) cy = Side(first.height);
  // A negative distance means nothing is chosen yet, so the first entry is always taken and the id
  // is set whenever true is returned.
  int bestDistance = -1;
  WORD bestDepth = 0;
  for (WORD i = 0; i < count; ++i) {
    GroupIconEntry entry;
    std::memcpy(&entry, group + 6 + i * sizeof(GroupIconEntry), sizeof(entry));
    const int distance = std::abs(Side(entry.width) - cx) + std::abs(Side(entry.height) - cy);
    // Asked for 32 x 32 among 16 x 16, 32 x 32 at 4 bits and 32 x 32 at 8 bits, the distances are
    // 32, 0 and 0, and the third wins by depth. On a full tie the earlier entry stays.
    if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && entry.bitCount > bestDepth)) {
      bestDistance = distance;
      bestDepth = entry.bitCount;
      *id = entry.id;
    }
  }
  return true;
}

// Works in two lookups: the name finds the group, which lists the sizes, and the id picked from it
// finds the image itself. The size variable is reused, so after the second lookup it bounds the
// image.
HICON LoadModuleIcon(HMODULE module, LPCWSTR name, int cx, int cy, bool shared) {
  DWORD size = 0;
  const BYTE* group = ResourceBytes(module, name, MAKEINTRESOURCEW(14), &size);
  if (group == nullptr) return nullptr;
  WORD imageId = 0;
  if (!PickIconImage(group, size, cx, cy, &imageId)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  const BYTE* image = ResourceBytes(module, MAKEINTRESOURCEW(imageId), RT_ICON, &size);
  if (image == nullptr) return nullptr;
  user::PackedDib dib;
  if (!user::ReadPackedDib(image, size, true, dib)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return IconFromImage(dib, shared);
}

// The system's icons are drawn here: a coloured sign on a transparent ground, 32 x 32.
HICON SystemIcon(WORD id) {
  COLORREF colour;
  bool triangle = false;
  switch (id) {
    case 32512:
      colour = RGB(255, 255, 255);
      break;
    case 32513:
      colour = RGB(200, 0, 0);
      break;
    case 32514:
    case 32516:
      colour = RGB(0, 80, 200);
      break;
    case 32515:
      colour = RGB(255, 200, 0);
      triangle = true;
      break;
    default:
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
  }
  ScreenContext screen;
  Icon icon{CreateCompatibleBitmap(screen.Get(), kDefaultIconSide, kDefaultIconSide),
            CreateCompatibleBitmap(screen.Get(), kDefaultIconSide, kDefaultIconSide), kDefaultIconSide,
            kDefaultIconSide, true};
  HDC dc = CreateCompatibleDC(screen.Get());
  const RECT all{0, 0, kDefaultIconSide, kDefaultIconSide};
  const POINT corners[] = {{16, 1}, {31, 30}, {1, 30}};
  // Draws the same shape for the mask and the picture, with only the colours differing, so that
  // the two line up pixel for pixel.
  auto sign = [&](COLORREF ground, COLORREF ink) {
    HBRUSH groundBrush = CreateSolidBrush(ground);
    FillRect(dc, &all, groundBrush);
    DeleteObject(groundBrush);
    HBRUSH inkBrush = CreateSolidBrush(ink);
    HPEN inkPen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldBrush = SelectObject(dc, inkBrush);
    HGDIOBJ oldPen = SelectObject(dc, inkPen);
    if (triangle) {
      Polygon(dc, corners, 3);
    } else {
      Ellipse(dc, 1, 1, 31, 31);
    }
    // The brush and pen must be out of the context before they are deleted, since GDI objects
    // should not be deleted while selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(inkBrush);
    DeleteObject(inkPen);
  };
  HGDIOBJ old = SelectObject(dc, icon.mask);
  sign(RGB(255, 255, 255), RGB(0, 0, 0));
  SelectObject(dc, icon.picture);
  // The ground is black because the picture is XORed: black leaves the target as it was outside
  // the sign. Inside, the mask has already cleared the target to black, so the XOR yields the
  // plain colour.
  sign(RGB(0, 0, 0), colour);
  SelectObject(dc, old);
  DeleteDC(dc);
  return AddIcon(icon);
}

// One shared copy a key: made once, kept for the process.
template <typename Make>
HANDLE SharedImage(const SharedKey& key, Make make) {
  ImageTables& tables = Tables();
  {
    // The lock ends with this block, before make() runs, because making an icon reaches AddIcon,
    // which takes the same mutex.
    std::lock_guard<std::mutex> guard(tables.lock);
    auto found = tables.shared.find(key);
    if (found != tables.shared.end()) return found->second;
  }
  HANDLE made = make();
  if (made == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(tables.lock);
  // If another thread stored the key meanwhile, emplace keeps that entry and returns it, so
  // callers with the same key get the same handle.
  return tables.shared.emplace(key, made).first->second;
}

HCURSOR SystemCursor(LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  switch (reinterpret_cast<ULONG_PTR>(name)) {
    case 32512:
    case 32513:
    case 32514:
    case 32649:
      // A cursor is only ever set and compared here: the handle names it.
      return reinterpret_cast<HCURSOR>(0x7B0000 | reinterpret_cast<ULONG_PTR>(name));
    default:
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
  }
}

}  // namespace

extern "C" {

// Each call makes a new bitmap, which the caller must release with DeleteObject.
HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  return static_cast<HICON>(LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if ((fuLoad & LR_LOADFROMFILE) != 0 || name == nullptr || cx < 0 || cy < 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const HMODULE module = reinterpret_cast<HMODULE>(hInst);
  switch (type) {
    case IMAGE_BITMAP:
      return LoadModuleBitmap(module, name, fuLoad);
    case IMAGE_ICON: {
      // Only a size of 0 is replaced. Without this flag the 0 goes on to PickIconImage, which
      // takes the first image's size instead.
      if ((fuLoad & LR_DEFAULTSIZE) != 0) {
        if (cx == 0) cx = kDefaultIconSide;
        if (cy == 0) cy = kDefaultIconSide;
      }
      if (module == nullptr) {
        if (!IS_INTRESOURCE(name)) {
          SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
          return nullptr;
        }
        const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        // The key's size is 0 x 0 whatever was asked for, because system icons are drawn in one
        // size; requests for 16 and 32 share one handle.
        return SharedImage({nullptr, id, type, 0, 0}, [&] { return static_cast<HANDLE>(SystemIcon(id)); });
      }
      // A string name is only an address and cannot serve as a key, so such an icon is loaded anew
      // on each call and DestroyIcon frees it, even when LR_SHARED was given.
      if ((fuLoad & LR_SHARED) == 0 || !IS_INTRESOURCE(name)) return LoadModuleIcon(module, name, cx, cy, false);
      return SharedImage({module, reinterpret_cast<ULONG_PTR>(name), type, cx, cy},
                         [&] { return static_cast<HANDLE>(LoadModuleIcon(module, name, cx, cy, true)); });
    }
    case IMAGE_CURSOR:
      if (module == nullptr) return SystemCursor(name);
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH,
                       UINT diFlags) {
  Icon icon;
  {
    ImageTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto found = tables.icons.find(hIcon);
    if (found == tables.icons.end()) {
      SetLastError(ERROR_INVALID_ICON_HANDLE);
      return FALSE;
    }
    // The entry is copied so that the lock is not held during the drawing calls.
    icon = found->second;
  }
  if (cxWidth == 0) cxWidth = (diFlags & DI_DEFAULTSIZE) != 0 ? kDefaultIconSide : icon.width;
  if (cyWidth == 0) cyWidth = (diFlags & DI_DEFAULTSIZE) != 0 ? kDefaultIconSide : icon.height;
  HDC source = CreateCompatibleDC(hdc);
  if (source == nullptr) return FALSE;
  // Keeps only the mask and image bits, so that DI_DEFAULTSIZE does not upset the comparisons
  // below. With neither bit set nothing is drawn and the result is TRUE.
  const UINT parts = diFlags & DI_NORMAL;
  HGDIOBJ old = SelectObject(source, icon.mask);
  BOOL drawn = TRUE;
  if (parts == DI_MASK || parts == DI_NORMAL) {
    drawn = StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, source, 0, 0, icon.width, icon.height,
                       parts == DI_MASK ? SRCCOPY : SRCAND);
  }
  // The mask has to go first, since it clears the covered pixels that the XOR then fills. If that
  // step failed, the picture is not XORed over an uncleared target.
  if (drawn && (parts & DI_IMAGE) != 0) {
    SelectObject(source, icon.picture);
    drawn = StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, source, 0, 0, icon.width, icon.height,
                       parts == DI_IMAGE ? SRCCOPY : SRCINVERT);
  }
  SelectObject(source, old);
  DeleteDC(source);
  return drawn;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL WINAPI DestroyIcon(HICON hIcon) {
  Icon icon;
  {
    ImageTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto found = tables.icons.find(hIcon);
    if (found == tables.icons.end()) {
      SetLastError(ERROR_INVALID_CURSOR_HANDLE);
      return FALSE;
    }
    // A shared icon stays in the table and its handle keeps working; the caller is still told that
    // the call succeeded.
    if (found->second.shared) return TRUE;
    icon = found->second;
    // Removing the entry under the lock makes a second DestroyIcon fail the lookup, so the bitmaps
    // are deleted once.
    tables.icons.erase(found);
  }
  DeleteObject(icon.picture);
  DeleteObject(icon.mask);
  return TRUE;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  return static_cast<HCURSOR>(LoadImageW(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_SHARED));
}

// Only records the handle and returns the one before it, which is null until a cursor has been
// set.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  ImageTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  HCURSOR previous = tables.cursor;
  tables.cursor = hCursor;
  return previous;
}

HCURSOR WINAPI GetCursor() {
  ImageTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  return tables.cursor;
}

}  // extern "C"
