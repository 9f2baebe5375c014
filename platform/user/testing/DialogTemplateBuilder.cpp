/*
 * Collects a dialog's settings and controls through chained setters, then serialises them into a
 * byte vector in the layout the dialog functions read. No bytes are written until Extended() or
 * Classic() runs; both are const and walk the same stored items, so one builder can yield both
 * forms. Fields are appended back to back, so the order of the Put calls is the format itself, and
 * padding appears only where it is asked for.
 */
#include "DialogTemplateBuilder.h"

#include <initializer_list>

namespace usertest {

namespace {

class Writer {
 public:
  // Appends the value's bytes as they lie in memory. Callers name T explicitly because it fixes
  // the field's width, whatever the argument's own type is.
  template <typename T>
  void Put(T value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
  }
  void PutString(const std::u16string& text) {
    for (char16_t unit : text) Put<WORD>(unit);
    Put<WORD>(0);
  }
  // The word 0xFFFF announces an ordinal in place of a string, and ordinal 0 means "use the name".
  // So 0x0080 becomes FFFF 0080, while "AB" with ordinal 0 becomes 0041 0042 0000.
  void PutNameOrOrdinal(WORD ordinal, const std::u16string& name) {
    if (ordinal != 0) {
      Put<WORD>(0xFFFF);
      Put<WORD>(ordinal);
    } else {
      PutString(name);
    }
  }
  // Counts from the start of the buffer: 34 bytes gain two zeros, 36 gain none.
  void AlignToDword() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
  }
  void PutBytes(const std::vector<BYTE>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
  // What both forms share after the styles: the item count, the place, no menu, the class, the
  // title.
  void PutCountPlaceAndNames(size_t count, std::initializer_list<short> place, const std::u16string& className,
                             const std::u16string& title) {
    Put<WORD>(static_cast<WORD>(count));
    for (short value : place) Put<short>(value);
    Put<WORD>(0);
    // An empty class name leaves a single zero word here, which selects the standard dialog class.
    PutNameOrOrdinal(0, className);
    PutString(title);
  }
  std::vector<BYTE> Bytes() const { return m_bytes; }

 private:
  std::vector<BYTE> m_bytes;
};

}  // namespace

DialogTemplateBuilder::DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy, std::u16string title)
    : m_style(style), m_x(x), m_y(y), m_cx(cx), m_cy(cy), m_title(std::move(title)) {}

DialogTemplateBuilder& DialogTemplateBuilder::ExStyle(DWORD exStyle) {
  m_exStyle = exStyle;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::Font(std::u16string face, WORD points, WORD weight, BYTE italic,
                                                   BYTE charset) {
  m_hasFont = true;
  // The style bit and m_hasFont go together: the bit tells the reader that a font block follows
  // the title, and the flag makes the writers emit it.
  m_style |= DS_SETFONT;
  m_face = std::move(face);
  m_points = points;
  m_weight = weight;
  m_italic = italic;
  m_charset = charset;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::WindowClass(std::u16string name) {
  m_className = std::move(name);
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::Control(DWORD id, WORD classOrdinal, std::u16string text, DWORD style,
                                                      short x, short y, short cx, short cy, DWORD exStyle) {
  m_items.push_back({id, classOrdinal, u"", 0, std::move(text), style, exStyle, x, y, cx, cy, {}});
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::Control(DWORD id, std::u16string className, std::u16string text,
                                                      DWORD style, short x, short y, short cx, short cy,
                                                      DWORD exStyle) {
  m_items.push_back({id, 0, std::move(className), 0, std::move(text), style, exStyle, x, y, cx, cy, {}});
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::ControlWithResource(DWORD id, WORD classOrdinal, WORD resource,
                                                                  DWORD style, short x, short y, short cx, short cy) {
  m_items.push_back({id, classOrdinal, u"", resource, u"", style, 0, x, y, cx, cy, {}});
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::CreationData(std::vector<BYTE> data) {
  // Belongs to the control added last, so it must follow that control's call. Before any control
  // it does nothing, and a second call replaces the first one's data.
  if (!m_items.empty()) m_items.back().creationData = std::move(data);
  return *this;
}

std::vector<BYTE> DialogTemplateBuilder::Extended() const {
  Writer out;
  // Version 1 and then 0xFFFF mark the extended form; a classic template has its style in these
  // four bytes.
  out.Put<WORD>(1);
  out.Put<WORD>(0xFFFF);
  out.Put<DWORD>(0);
  out.Put<DWORD>(m_exStyle);
  out.Put<DWORD>(m_style);
  out.PutCountPlaceAndNames(m_items.size(), {m_x, m_y, m_cx, m_cy}, m_className, m_title);
  if (m_hasFont) {
    out.Put<WORD>(m_points);
    out.Put<WORD>(m_weight);
    out.Put<BYTE>(m_italic);
    out.Put<BYTE>(m_charset);
    out.PutString(m_face);
  }
  for (const Item& item : m_items) {
    // Each item must start on a DWORD boundary, and the strings and creation data before it can
    // end anywhere. Nothing is padded after the last item.
    out.AlignToDword();
    out.Put<DWORD>(0);
    out.Put<DWORD>(item.exStyle);
    out.Put<DWORD>(item.style);
    for (short value : {item.x, item.y, item.cx, item.cy}) out.Put<short>(value);
    out.Put<DWORD>(item.id);
    out.PutNameOrOrdinal(item.classOrdinal, item.className);
    out.PutNameOrOrdinal(item.textOrdinal, item.text);
    // Counts the data alone here: three bytes are announced as 3, where the classic form says 5.
    out.Put<WORD>(static_cast<WORD>(item.creationData.size()));
    out.PutBytes(item.creationData);
  }
  return out.Bytes();
}

// Differs from the extended form in more than the missing signature: the style comes before the
// extended style, the font block has only size and face, and there are no help ids.
std::vector<BYTE> DialogTemplateBuilder::Classic() const {
  Writer out;
  out.Put<DWORD>(m_style);
  out.Put<DWORD>(m_exStyle);
  out.PutCountPlaceAndNames(m_items.size(), {m_x, m_y, m_cx, m_cy}, m_className, m_title);
  if (m_hasFont) {
    out.Put<WORD>(m_points);
    out.PutString(m_face);
  }
  for (const Item& item : m_items) {
    out.AlignToDword();
    out.Put<DWORD>(item.style);
    out.Put<DWORD>(item.exStyle);
    for (short value : {item.x, item.y, item.cx, item.cy}) out.Put<short>(value);
    // The id is a word in this form, so only its low 16 bits are kept.
    out.Put<WORD>(static_cast<WORD>(item.id));
    out.PutNameOrOrdinal(item.classOrdinal, item.className);
    out.PutNameOrOrdinal(item.textOrdinal, item.text);
    // The classic form counts the size word in the creation data.
    out.Put<WORD>(item.creationData.empty() ? 0 : static_cast<WORD>(item.creationData.size() + 2));
    out.PutBytes(item.creationData);
  }
  return out.Bytes();
}

}  // namespace usertest
