#include "PrintProcessorStamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "standin/GdiEngine.h"
#include "standin/MachineFontLookup.h"
#include "standin/PageModel.h"

namespace unidrv {

namespace stamprecord {

// Fields of the record, little-endian at these offsets: the stamp block's six DWORDs, its two
// WORDs and its two texts of 64 characters, and whether the stamp lies over the page.
constexpr size_t kOver = 68;
constexpr size_t kFirstPageOnly = 72;
constexpr size_t kWordsChoice = 84;
constexpr size_t kPosition = 88;
constexpr size_t kSwitch = 98;
constexpr size_t kTypedText = 100;
constexpr size_t kFontName = 228;
constexpr size_t kTextChars = 64;
constexpr DWORD kOn = 2;
// The processor's own words, by the number chosen.
constexpr const char16_t* kWords[] = {u"DRAFT", u"CONFIDENTIAL", u"COPY"};
// The stamp's grey, light enough to read the page through.
constexpr standin::PageColor kGrey{0xA0, 0xA0, 0xA0};
constexpr double kPointsPerMicrometre = 72.0 / 25400;
// The em is measured at this many pixels an inch, in pixels of one point.
constexpr LONG kMeasuringDpi = 72;

DWORD StampField(const std::vector<BYTE>& bytes, size_t offset, size_t size = sizeof(DWORD)) {
  DWORD value = 0;
  if (offset + size <= bytes.size()) std::memcpy(&value, bytes.data() + offset, size);
  return value;
}

std::u16string StampText(const std::vector<BYTE>& bytes, size_t offset) {
  std::u16string text;
  for (size_t i = 0; i < kTextChars; ++i) {
    const auto c = static_cast<char16_t>(StampField(bytes, offset + 2 * i, sizeof(char16_t)));
    if (c == 0) break;
    text += c;
  }
  return text;
}

std::string StampUtf8(const std::u16string& text) {
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), size, converted.data(), bytes, nullptr, nullptr);
  return converted;
}

// The file of the machine's font of that family, or of the font the machine has in its place; empty
// when it has none.
std::string StampFontFile(const std::u16string& family) {
  if (family.empty()) return std::string();
  return standin::MachineFontLookup().Closest(StampUtf8(family)).path;
}

// The text's box about its baseline origin, in points, as the font (empty: the default one) lays it
// at that em.
RECTL StampBox(const std::u16string& text, const std::string& fontFile, LONG em) {
  FONTOBJ* font =
      standin::CreateFontObj(fontFile.empty() ? standin::DefaultFontFile() : fontFile.c_str(), em, 0, kMeasuringDpi);
  if (font == nullptr) return RECTL{0, -em, 0, 0};
  STROBJ* string = standin::CreateStrObj(font, text.c_str(), static_cast<ULONG>(text.size()), POINTL{0, 0}, FALSE);
  const RECTL box = string != nullptr ? string->rclBkGround : RECTL{0, -em, 0, 0};
  if (string != nullptr) standin::DeleteStrObj(string);
  standin::DeleteFontObj(font);
  return box;
}

}  // namespace stamprecord

using namespace stamprecord;

PrintProcessorStamp PrintProcessorStamp::FromRecord(const std::vector<BYTE>& record) {
  PrintProcessorStamp stamp;
  if (StampField(record, kSwitch, sizeof(WORD)) != kOn) return stamp;
  stamp.m_text = StampText(record, kTypedText);
  const DWORD words = StampField(record, kWordsChoice);
  if (stamp.m_text.empty() && words >= 1 && words <= std::size(kWords)) stamp.m_text = kWords[words - 1];
  const DWORD position = StampField(record, kPosition);
  stamp.m_position = position == 2 ? Position::Top : position == 3 ? Position::Bottom : Position::Middle;
  stamp.m_firstPageOnly = StampField(record, kFirstPageOnly) != 0;
  stamp.m_over = StampField(record, kOver) != 0;
  stamp.m_fontFile = StampFontFile(StampText(record, kFontName));
  return stamp;
}

std::unique_ptr<standin::PrintDocument> PrintProcessorStamp::Page(SIZEL paperMicrometres) const {
  if (!On() || paperMicrometres.cx <= 0 || paperMicrometres.cy <= 0) return nullptr;
  standin::Page page;
  page.width = paperMicrometres.cx * kPointsPerMicrometre;
  page.height = paperMicrometres.cy * kPointsPerMicrometre;
  const auto em = std::max<LONG>(1, std::lround(std::min(page.width, page.height) / 10));
  const RECTL box = StampBox(m_text, m_fontFile, em);
  standin::TextRecord text;
  text.text = StampUtf8(m_text);
  text.fontFile = m_fontFile;
  text.size = static_cast<double>(em);
  text.color = kGrey;
  const double boxHeight = box.bottom - box.top;
  double top = (page.height - boxHeight) / 2;
  if (m_position == Position::Top) top = page.height / 20;
  if (m_position == Position::Bottom) top = page.height - page.height / 20 - boxHeight;
  text.origin = standin::PagePoint{(page.width - (box.right - box.left)) / 2 - box.left, top - box.top};
  page.records.push_back(standin::PageRecord{text, -1});
  std::vector<standin::Page> pages;
  pages.push_back(std::move(page));
  return std::make_unique<standin::PrintDocument>(std::move(pages));
}

}  // namespace unidrv
