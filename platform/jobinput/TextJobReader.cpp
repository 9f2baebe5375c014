/*
 * Reads the text form of a job line by line and builds pages from it. Read cuts the text into
 * lines, ReadLine handles the calls that set state (unit, page, clip reset), and the rest go to
 * ReadDrawing, which parses colours, shapes and options and adds the result to the page under
 * construction. The unit, the current clip and the open page carry over from one line to the next,
 * so the order of lines matters. Reading stops at the first failure, and Read puts the line number
 * before its message.
 */
#include "TextJobReader.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <map>

#include "JobFile.h"
#include "JobInputTexts.h"
#include "PictureDecoder.h"

namespace {

const std::map<std::string, double, std::less<>>& Units() {
  static const std::map<std::string, double, std::less<>> units{
      {"pt", 1.0}, {"in", 72.0}, {"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}};
  return units;
}

// A number with an optional unit suffix, in points.
bool ParseLength(std::string_view token, double defaultUnit, double& value) {
  double number = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
  // from_chars also accepts "nan" and "inf", and a NaN would pass later tests such as width <= 0
  // unnoticed.
  if (ec != std::errc() || !std::isfinite(number)) return false;
  const std::string_view suffix(end, static_cast<size_t>(token.data() + token.size() - end));
  double unit = defaultUnit;
  if (!suffix.empty()) {
    const auto at = Units().find(suffix);
    if (at == Units().end()) return false;
    unit = at->second;
  }
  value = number * unit;
  // The product can overflow to infinity even when the number itself was finite, as with 1e308in.
  return std::isfinite(value);
}

bool ParseByte(std::string_view token, std::uint8_t& value) {
  unsigned number = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
  // An empty part, as in rgb(1,,2), fails by the error code, trailing characters by the end
  // pointer and 256 by the range.
  if (ec != std::errc() || end != token.data() + token.size() || number > 255) return false;
  value = static_cast<std::uint8_t>(number);
  return true;
}

// rgb(R,G,B) or #RRGGBB.
bool ParseColor(std::string_view token, standin::PageColor& color) {
  if (token.size() == 7 && token[0] == '#') {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(token.data() + 1, token.data() + 7, value, 16);
    if (ec != std::errc() || end != token.data() + 7) return false;
    color = {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value)};
    return true;
  }
  if (token.size() < 10 || token.substr(0, 4) != "rgb(" || token.back() != ')') return false;
  const std::string_view inner = token.substr(4, token.size() - 5);
  // With no comma at all, first + 1 wraps to 0 and the second search fails too, so the check below
  // covers both.
  const size_t first = inner.find(','), second = inner.find(',', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  return ParseByte(inner.substr(0, first), color.red) &&
         ParseByte(inner.substr(first + 1, second - first - 1), color.green) &&
         ParseByte(inner.substr(second + 1), color.blue);
}

template <typename T>
struct Choice {
  std::string_view word;
  T value;
};
constexpr Choice<standin::LineCap> kCaps[] = {
    {"butt", standin::LineCap::Butt}, {"round", standin::LineCap::Round}, {"square", standin::LineCap::Square}};
constexpr Choice<standin::LineJoin> kJoins[] = {
    {"miter", standin::LineJoin::Miter}, {"round", standin::LineJoin::Round}, {"bevel", standin::LineJoin::Bevel}};

template <typename T, size_t N>
bool Choose(std::string_view word, const Choice<T> (&choices)[N], T& value) {
  for (const Choice<T>& choice : choices) {
    if (choice.word == word) {
      value = choice.value;
      return true;
    }
  }
  return false;
}

}  // namespace

// The words of one line: separated by blanks, "quoted" with \" and \\ inside quotes. The words are
// read as they are taken, each a view of the line (or of the current word's copy when escapes had
// to be undone), so that a line of millions of numbers costs no memory a word.
class TextJobReader::Line {
 public:
  // Goes through the whole line once to find an open quote, then starts over and leaves the first
  // word ready in m_word. A # makes a comment only as the first non-blank character, so colours
  // such as #ff0000 can stand later in the line.
  Line(std::string_view text, size_t number) : m_text(text), m_number(number) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || text[first] == '#') m_text = std::string_view();  // a comment line
    // A quoted word left open spoils the whole line: looked for before any word is taken.
    m_rest = m_text;
    while (!m_unterminated && Scan()) {
    }
    m_rest = m_text;
    m_empty = !Scan();
    m_atEnd = m_empty;
  }

  bool Unterminated() const { return m_unterminated; }
  bool Empty() const { return m_empty; }
  bool AtEnd() const { return m_atEnd; }
  // The next word, unquoted (empty at the end).
  std::string_view Peek() const { return AtEnd() ? std::string_view() : m_word; }
  bool PeekQuoted() const { return !AtEnd() && m_quoted; }
  // Copies the word before advancing, because the next Scan may clear the buffer that m_word
  // points into.
  std::string Take() {
    if (AtEnd()) return std::string();
    std::string word(m_word);
    Advance();
    return word;
  }
  // Does not match a quoted word, so in text 1 1 12 #000000 "font" the last word stays the string
  // to draw.
  bool TakeIf(std::string_view word) {
    if (AtEnd() || m_quoted || Peek() != word) return false;
    Advance();
    return true;
  }
  // Takes the word only when it is a length, which lets the dash list end at the first other word
  // without losing it.
  bool Length(double unit, double& value) {
    if (AtEnd() || !ParseLength(Peek(), unit, value)) return false;
    Advance();
    return true;
  }
  // The reason, said of this line.
  std::string At(const std::string& reason) const {
    return JobInputTexts::Text(JobInputText::LineAt, {std::to_string(m_number), reason});
  }

 private:
  static constexpr std::string_view kBlanks = " \t\r";

  void Advance() { m_atEnd = !Scan(); }
  // Reads the word after the blanks at the start of the rest of the line; false when none is left.
  bool Scan() {
    const size_t start = m_rest.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
      m_rest = std::string_view();
      return false;
    }
    if (m_rest[start] != '"') {
      const size_t end = std::min(m_rest.find_first_of(kBlanks, start), m_rest.size());
      m_word = m_rest.substr(start, end - start);
      m_quoted = false;
      m_rest.remove_prefix(end);
      return true;
    }
    size_t i = start + 1;
    bool closed = false, escaped = false;
    m_unescaped.clear();
    // A backslash makes the next character literal, whatever it is; as the last character of the
    // line it is kept, and the quote stays open.
    while (i < m_rest.size() && !closed) {
      if (m_rest[i] == '\\' && i + 1 < m_rest.size()) {
        m_unescaped.push_back(m_rest[i + 1]);
        escaped = true;
        i += 2;
      } else if (m_rest[i] == '"') {
        closed = true;
        ++i;
      } else {
        m_unescaped.push_back(m_rest[i++]);
      }
    }
    if (!closed) m_unterminated = true;
    // m_unescaped is filled even when there are no escapes: it is then as long as the word in the
    // line, so its size gives the view. With escapes the lengths differ, as \" takes two
    // characters in the line and one in the copy, and the copy itself is used.
    m_word = escaped ? std::string_view(m_unescaped) : m_rest.substr(start + 1, m_unescaped.size());
    m_quoted = true;
    m_rest.remove_prefix(i);
    return true;
  }

  std::string_view m_text;
  std::string_view m_rest;  // after the current word
  std::string_view m_word;  // the current word
  std::string m_unescaped;  // the current word when its escapes were undone
  bool m_quoted = false;
  bool m_atEnd = true;
  bool m_empty = true;
  bool m_unterminated = false;
  size_t m_number;
};

TextJobReader::TextJobReader(std::string baseFolder, const standin::OpenOptions& options, PictureBudget& budget)
    : m_baseFolder(std::move(baseFolder)), m_options(options), m_budget(budget), m_page(options) {}

bool TextJobReader::Read(std::string_view text, std::vector<standin::Page>& pages, std::string& error) {
  size_t number = 0, start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    Line line(text.substr(start, end - start), ++number);
    start = end + 1;
    if (line.Unterminated()) {
      error = line.At(JobInputTexts::Text(JobInputText::NoClosingQuote));
      return false;
    }
    if (!line.Empty() && !ReadLine(line, pages, error)) {
      // A message that already begins with this line's number is kept as it is, so that the number
      // is not put there twice.
      if (error.rfind(line.At(""), 0) != 0) error = line.At(error);
      return false;
    }
    if (end == text.size()) break;
  }
  if (!m_started) {
    error = JobInputTexts::Text(JobInputText::NoPage);
    return false;
  }
  // A page goes to the list when the next page line arrives; the last one has none after it, so it
  // is added here.
  pages.push_back(m_page.Take());
  return true;
}

bool TextJobReader::ReadLine(Line& line, std::vector<standin::Page>& pages, std::string& error) {
  const std::string call = line.Take();
  if (call == "units") {
    const auto at = Units().find(line.Take());
    if (at == Units().end()) {
      error = JobInputTexts::Text(JobInputText::UnitsTake);
      return false;
    }
    m_unit = at->second;
  } else if (call == "page") {
    double width = 0, height = 0;
    if (!line.Length(m_unit, width) || !line.Length(m_unit, height) || width <= 0 || height <= 0 ||
        width > m_options.maxPageSide || height > m_options.maxPageSide) {
      error =
          JobInputTexts::Text(JobInputText::PageTakes, {std::to_string(static_cast<long long>(m_options.maxPageSide))});
      return false;
    }
    // The open page is not in pages yet and counts as one: with a limit of 2, the third page line
    // sees 1 + 1 >= 2 and is refused.
    if (pages.size() + (m_started ? 1 : 0) >= m_options.maxPages) {
      error = JobInputTexts::Text(JobInputText::TooManyPages, {std::to_string(m_options.maxPages)});
      return false;
    }
    if (m_started) pages.push_back(m_page.Take());
    m_page.Start(width, height);
    m_started = true;
    // Clip indexes belong to their page, so a new page starts without one; the unit stays in
    // force.
    m_clip = -1;
  } else if (!m_started) {
    error = JobInputTexts::Text(JobInputText::BeforeFirstPage, {call});
    return false;
  } else if (call == "unclip") {
    m_clip = -1;
  } else {
    return ReadDrawing(call, line, error);
  }
  if (!line.AtEnd()) {
    error = JobInputTexts::Text(JobInputText::UnexpectedAtEnd, {line.Take()});
    return false;
  }
  return true;
}

bool TextJobReader::ReadDrawing(const std::string& call, Line& line, std::string& error) {
  standin::PageDrawing drawing;
  if (call == "fill") {
    standin::FillRecord fill;
    if (!ParseColor(line.Take(), fill.color)) {
      error = JobInputTexts::Text(JobInputText::FillTakes);
      return false;
    }
    // The word winding sets the rule; alternate is read only to step over it, which leaves the
    // record's own default.
    if (line.TakeIf("winding"))
      fill.rule = standin::FillRule::Winding;
    else
      line.TakeIf("alternate");
    if (!ReadShape(line, fill.path, error)) return false;
    drawing = std::move(fill);
  } else if (call == "stroke") {
    standin::StrokeRecord stroke;
    if (!ParseColor(line.Take(), stroke.color) || !line.Length(m_unit, stroke.style.width) || stroke.style.width < 0) {
      error = JobInputTexts::Text(JobInputText::StrokeTakes);
      return false;
    }
    // Options come in any order and may be repeated: a later cap, join or miter replaces the
    // earlier one, while a second dash adds to the list. The first word that is none of them
    // begins the shape.
    for (bool more = true; more;) {
      if (line.TakeIf("cap")) {
        if (!Choose(line.Take(), kCaps, stroke.style.cap)) {
          error = JobInputTexts::Text(JobInputText::CapTakes);
          return false;
        }
      } else if (line.TakeIf("join")) {
        if (!Choose(line.Take(), kJoins, stroke.style.join)) {
          error = JobInputTexts::Text(JobInputText::JoinTakes);
          return false;
        }
      } else if (line.TakeIf("miter")) {
        // A unit of 1, not m_unit: the limit is a ratio and must not change under units mm.
        if (!line.Length(1, stroke.style.miterLimit) || stroke.style.miterLimit < 1) {
          error = JobInputTexts::Text(JobInputText::MiterTakes);
          return false;
        }
      } else if (line.TakeIf("dash")) {
        double length = 0;
        // In dash 2 1 path, the word path is no length and ends the list. The 65th length is
        // refused.
        while (line.Length(m_unit, length)) {
          if (length < 0 || stroke.style.dashes.size() >= 64) {
            error = JobInputTexts::Text(JobInputText::DashTakesUpTo);
            return false;
          }
          stroke.style.dashes.push_back(length);
        }
        if (stroke.style.dashes.empty()) {
          error = JobInputTexts::Text(JobInputText::DashTakesOne);
          return false;
        }
      } else {
        more = false;
      }
    }
    if (!ReadShape(line, stroke.path, error)) return false;
    drawing = std::move(stroke);
  } else if (call == "clip") {
    standin::ClipPath clip;
    // The other way round from fill: here alternate is the word that changes the rule.
    if (line.TakeIf("alternate"))
      clip.rule = standin::FillRule::Alternate;
    else
      line.TakeIf("winding");
    if (!ReadShape(line, clip.path, error)) return false;
    if (!line.AtEnd()) {
      error = JobInputTexts::Text(JobInputText::UnexpectedAfterShape, {line.Take()});
      return false;
    }
    // m_clip is both the clip to nest in and the place for the new clip's index: from -1, two clip
    // lines in a row give clips with parents -1 and 0, and leave m_clip at 1.
    return m_page.AddClip(std::move(clip), m_clip, m_clip, error);
  } else if (call == "image") {
    standin::ImageRecord picture;
    if (!ReadPicture(line, picture, error)) return false;
    drawing = std::move(picture);
  } else if (call == "text") {
    standin::TextRecord text;
    if (!line.Length(m_unit, text.origin.x) || !line.Length(m_unit, text.origin.y) || !line.Length(m_unit, text.size) ||
        text.size <= 0 || !ParseColor(line.Take(), text.color)) {
      error = JobInputTexts::Text(JobInputText::TextTakes);
      return false;
    }
    if (line.TakeIf("font") && !Resolve(line.Take(), text.fontFile)) {
      error = JobInputTexts::Text(JobInputText::FontTakes);
      return false;
    }
    if (!line.PeekQuoted()) {
      error = JobInputTexts::Text(JobInputText::TextInQuotes);
      return false;
    }
    text.text = line.Take();
    drawing = std::move(text);
  } else {
    error = JobInputTexts::Text(JobInputText::UnknownCall, {call});
    return false;
  }
  if (!line.AtEnd()) {
    error = JobInputTexts::Text(JobInputText::UnexpectedAtEnd, {line.Take()});
    return false;
  }
  return m_page.Add(std::move(drawing), m_clip, error);
}

bool TextJobReader::Resolve(const std::string& file, std::string& path) const {
  if (file.empty() || (file.front() != '/' && m_baseFolder.empty())) return false;
  path = file.front() == '/' ? file : m_baseFolder + "/" + file;
  return true;
}

// Reads either four lengths after rect, or path elements up to the end of the line, so nothing
// else can follow a path. The options of fill, stroke and clip must therefore come before the
// shape.
bool TextJobReader::ReadShape(Line& line, standin::PagePath& path, std::string& error) {
  if (line.TakeIf("rect")) {
    double x = 0, y = 0, width = 0, height = 0;
    if (!line.Length(m_unit, x) || !line.Length(m_unit, y) || !line.Length(m_unit, width) ||
        !line.Length(m_unit, height)) {
      error = JobInputTexts::Text(JobInputText::RectTakes);
      return false;
    }
    path.Rectangle(x, y, width, height);
    return true;
  }
  if (!line.TakeIf("path")) {
    error = JobInputTexts::Text(JobInputText::ExpectedShape);
    return false;
  }
  bool open = false;
  while (!line.AtEnd()) {
    const std::string element = line.Take();
    const size_t count = element == "M" || element == "L" ? 1 : element == "C" ? 3 : element == "Z" ? 0 : 99;
    if (count == 99 || (!open && element != "M")) {
      error = open ? JobInputTexts::Text(JobInputText::UnknownPathElement, {element})
                   : JobInputTexts::Text(JobInputText::PathBegins);
      return false;
    }
    standin::PagePoint p[3];
    for (size_t i = 0; i < count; ++i) {
      if (!line.Length(m_unit, p[i].x) || !line.Length(m_unit, p[i].y)) {
        error = JobInputTexts::Text(JobInputText::PathElementTakes, {element, std::to_string(count)});
        return false;
      }
    }
    if (element == "M") path.MoveTo(p[0]);
    if (element == "L") path.LineTo(p[0]);
    if (element == "C") path.BezierTo(p[0], p[1], p[2]);
    if (element == "Z") path.Close();
    // Z ends the figure and clears open, so only M may follow it, just as at the start of the
    // path.
    open = element != "Z";
    // Checked after each element, so a very long line is refused as soon as it passes the limit,
    // not after its path was stored in full.
    if (path.points.size() > m_page.PointsLeft()) {
      error = JobInputTexts::Text(JobInputText::TooManyPoints, {std::to_string(m_options.maxPointsPerPage)});
      return false;
    }
  }
  if (path.Empty()) {
    error = JobInputTexts::Text(JobInputText::EmptyPath);
    return false;
  }
  return true;
}

bool TextJobReader::ReadPicture(Line& line, standin::ImageRecord& record, std::string& error) {
  const std::string file = line.Take();
  double x = 0, y = 0, width = 0, height = 0;
  if (file.empty() || !line.Length(m_unit, x) || !line.Length(m_unit, y) || !line.Length(m_unit, width) ||
      !line.Length(m_unit, height)) {
    error = JobInputTexts::Text(JobInputText::ImageTakes);
    return false;
  }
  std::string path;
  // Without a folder pictures are refused even by full path, unlike fonts, for which Resolve alone
  // decides.
  if (m_baseFolder.empty() || !Resolve(file, path)) {
    error = JobInputTexts::Text(JobInputText::ImageFromMemory);
    return false;
  }
  std::string bytes;
  DecodedPicture picture;
  if (!ReadJobFile(path, m_options.maxFileBytes, bytes, error) ||
      !PictureDecoder::Decode(bytes, m_budget, picture, error)) {
    error = JobInputTexts::Text(JobInputText::ImageOf, {file, error});
    return false;
  }
  record.image = std::move(picture.image);
  record.placement = standin::PageMatrix{width, 0, 0, height, x, y};
  return true;
}
