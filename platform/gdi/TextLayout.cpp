#include "TextLayout.h"

#include "winuser_draw.h"

namespace {

constexpr char16_t kEllipsis[] = u"...";
constexpr size_t kTabCharacters = 8;

struct Marked {
  std::u16string text;
  size_t underlined = std::u16string::npos;
};

// Prefixes taken out; the last prefixed character is the one underlined.
Marked WithoutPrefixes(const std::u16string& text, bool prefixes) {
  Marked out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == u'&') {
      if (i + 1 >= text.size()) break;
      ++i;
      if (text[i] != u'&') out.underlined = out.text.size();
    }
    out.text.push_back(text[i]);
  }
  return out;
}

// The paragraphs between line breaks (one for a single line, where breaks are left out), each with
// its start in the text.
std::vector<std::pair<std::u16string, size_t>> Paragraphs(const std::u16string& text, bool singleLine) {
  std::vector<std::pair<std::u16string, size_t>> paragraphs(1, {std::u16string(), 0});
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (singleLine) continue;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      paragraphs.emplace_back(std::u16string(), i + 1);
      continue;
    }
    paragraphs.back().first.push_back(c);
  }
  return paragraphs;
}

std::u16string ExpandTabs(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c != u'\t') {
      out.push_back(c);
      continue;
    }
    do out.push_back(u' ');
    while (out.size() % kTabCharacters != 0);
  }
  return out;
}

// Breaks a paragraph into lines at spaces so that each fits the width where a word allows; a word
// wider than the width stands alone. Answers each line with its start in the paragraph.
std::vector<std::pair<std::u16string, size_t>> Wrap(const std::u16string& paragraph, LONG width,
                                                    const TextLayout::Measure& measure) {
  std::vector<std::pair<std::u16string, size_t>> lines;
  size_t start = 0;
  while (start < paragraph.size()) {
    size_t lineEnd = std::u16string::npos, pos = start;
    for (;;) {
      size_t wordEnd = paragraph.find(u' ', pos);
      if (wordEnd == std::u16string::npos) wordEnd = paragraph.size();
      if (lineEnd != std::u16string::npos && measure(paragraph.substr(start, wordEnd - start)) > width) break;
      lineEnd = wordEnd;
      if (wordEnd == paragraph.size()) break;
      pos = wordEnd + 1;
    }
    lines.emplace_back(paragraph.substr(start, lineEnd - start), start);
    start = lineEnd;
    while (start < paragraph.size() && paragraph[start] == u' ') ++start;
  }
  if (lines.empty()) lines.emplace_back(std::u16string(), 0);
  return lines;
}

}  // namespace

std::vector<TextLine> TextLayout::Lay(const std::u16string& text, UINT format, LONG width, const Measure& measure) {
  const Marked marked = WithoutPrefixes(text, (format & DT_NOPREFIX) == 0);
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  std::vector<TextLine> lines;
  for (const auto& [paragraph, paragraphStart] : Paragraphs(marked.text, singleLine)) {
    std::vector<std::pair<std::u16string, size_t>> pieces;
    if ((format & DT_WORDBREAK) != 0 && !singleLine) {
      pieces = Wrap(paragraph, width, measure);
    } else {
      pieces.emplace_back(paragraph, 0);
    }
    for (const auto& [piece, pieceStart] : pieces) {
      TextLine line;
      line.text = piece;
      const size_t at = paragraphStart + pieceStart;
      if (marked.underlined != std::u16string::npos && marked.underlined >= at &&
          marked.underlined < at + piece.size()) {
        line.underlined = static_cast<LONG>(marked.underlined - at);
      }
      lines.push_back(std::move(line));
    }
  }
  for (TextLine& line : lines) {
    if ((format & DT_EXPANDTABS) != 0) line.text = ExpandTabs(line.text);
    line.width = measure(line.text);
    if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0 && line.width > width) {
      // As many characters as fit with the ellipsis after them.
      std::u16string kept = line.text;
      while (!kept.empty() && measure(kept + kEllipsis) > width) kept.pop_back();
      line.text = kept + kEllipsis;
      line.width = measure(line.text);
      if (line.underlined >= static_cast<LONG>(kept.size())) line.underlined = -1;
    }
  }
  return lines;
}
