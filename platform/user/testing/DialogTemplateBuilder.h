// Dialog templates built in memory for tests, in the extended form (or the classic one), from the
// public description of the format.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <string>
#include <vector>

namespace usertest {

// The class ordinals a template may name the system controls by.
constexpr WORD kButtonOrdinal = 0x0080;
constexpr WORD kEditOrdinal = 0x0081;
constexpr WORD kStaticOrdinal = 0x0082;

class DialogTemplateBuilder {
 public:
  DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy, std::u16string title);

  DialogTemplateBuilder& ExStyle(DWORD exStyle);
  DialogTemplateBuilder& Font(std::u16string face, WORD points, WORD weight = 400, BYTE italic = 0, BYTE charset = 1);
  DialogTemplateBuilder& WindowClass(std::u16string name);
  // A control of a system class by ordinal, or of a class by name.
  DialogTemplateBuilder& Control(DWORD id, WORD classOrdinal, std::u16string text, DWORD style, short x, short y,
                                 short cx, short cy, DWORD exStyle = 0);
  DialogTemplateBuilder& Control(DWORD id, std::u16string className, std::u16string text, DWORD style, short x, short y,
                                 short cx, short cy, DWORD exStyle = 0);
  // A control whose text is a resource ordinal (a static's icon or bitmap).
  DialogTemplateBuilder& ControlWithResource(DWORD id, WORD classOrdinal, WORD resource, DWORD style, short x, short y,
                                             short cx, short cy);
  DialogTemplateBuilder& CreationData(std::vector<BYTE> data);

  std::vector<BYTE> Extended() const;
  std::vector<BYTE> Classic() const;

 private:
  struct Item {
    DWORD id;
    WORD classOrdinal;
    std::u16string className;
    WORD textOrdinal;
    std::u16string text;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    std::vector<BYTE> creationData;
  };

  DWORD m_style;
  DWORD m_exStyle = 0;
  short m_x, m_y, m_cx, m_cy;
  std::u16string m_title;
  std::u16string m_className;
  bool m_hasFont = false;
  std::u16string m_face;
  WORD m_points = 0;
  WORD m_weight = 0;
  BYTE m_italic = 0;
  BYTE m_charset = 0;
  std::vector<Item> m_items;
};

// The template's bytes as the dialog functions take them.
inline LPCDLGTEMPLATEW AsTemplate(const std::vector<BYTE>& bytes) {
  return reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data());
}

}  // namespace usertest
