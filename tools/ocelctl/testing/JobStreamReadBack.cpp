#include "JobStreamReadBack.h"

#include "QxglPlotter.h"
#include "RasterReadBackTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace streamread {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kFormFeed = '\x0c';
const std::string kUniversalExit = "%-12345X";
const std::string kBareRowOffset = "0Y\x1b*rC";

bool IsUpper(char c) { return c >= '@' && c <= '^'; }
bool IsLower(char c) { return c >= '`' && c <= '~'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Context { JobLanguage, Vector, Raster };

class Reader {
 public:
  explicit Reader(const std::string& stream) : s(stream) {}

  JobStreamReadBack Read() {
    while (at < s.size() && s[at] == '\0') ++at;
    result.padding = at;
    context = Context::Raster;  // until the universal exit: a printer reset may come first
    while (at < s.size()) {
      if (context == Context::JobLanguage) {
        JobLanguageLine();
      } else if (s[at] == kEsc) {
        Escape();
      } else if (context == Context::Vector) {
        VectorCommand();
      } else if (s[at] == kFormFeed) {
        ++at;
        EndPage();
      } else if (s.compare(at, kBareRowOffset.size(), kBareRowOffset) == 0) {
        // The PCL3GUI writer ends a page's raster with a zero row offset whose escape and group
        // are left out ("0Y" before ESC"*rC"); it moves nothing.
        at += 2;
      } else {
        Fault("a stray byte " + std::to_string(static_cast<unsigned char>(s[at])));
        ++at;
      }
    }
    if (pageOpen) Fault("a page without its end");
    return std::move(result);
  }

 private:
  void Fault(const std::string& what) { result.faults.push_back(what + " at byte " + std::to_string(at)); }

  PageReadBack& Page() {
    if (!pageOpen) {
      result.pages.emplace_back();
      pageOpen = true;
    }
    return result.pages.back();
  }

  void EndPage() {
    PageReadBack& page = Page();
    page.bytes = s.substr(pageStart, at - pageStart);
    pageOpen = false;
    pageStart = at;
  }

  // One "@PJL" line (CR LF or LF) of the job language, or the next escape sequence.
  void JobLanguageLine() {
    if (s[at] == kEsc) return Escape();
    const size_t end = s.find('\n', at);
    std::string line = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? s.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("@PJL", 0) != 0) return Fault("a job-language line without @PJL: \"" + line + "\"");
    if (line == "@PJL JOB" || line.rfind("@PJL JOB ", 0) == 0) {
      result.jobStarted = true;
    } else if (line == "@PJL EOJ" || line.rfind("@PJL EOJ ", 0) == 0) {
      result.jobEnded = at == s.size();
      if (!result.jobEnded) Fault("bytes after @PJL EOJ");
    } else if (line.rfind("@PJL SET ", 0) == 0) {
      const size_t equals = line.find('=');
      if (equals == std::string::npos) return Fault("a @PJL SET line without a value: \"" + line + "\"");
      auto trim = [](std::string text) {
        while (!text.empty() && text.front() == ' ') text.erase(text.begin());
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
      };
      result.settings.emplace(trim(line.substr(9, equals - 9)), trim(line.substr(equals + 1)));
    } else if (line.rfind("@PJL ENTER LANGUAGE", 0) == 0) {
      const size_t equals = line.find('=');
      std::string language = equals == std::string::npos ? "" : line.substr(equals + 1);
      while (!language.empty() && language.front() == ' ') language.erase(language.begin());
      result.languages.push_back(language);
      // The language entered is the one the printer reads next: QX-GL/2 is entered in its vector
      // part, PCL3GUI in its raster part.
      context = language == "PCL3GUI" ? Context::Raster : Context::Vector;
      if (!pageOpen) pageStart = at;
    }
  }

  // An escape sequence: ESC, a parameterised character, perhaps a group character, then values
  // each ended by a parameter character, the last one upper case.
  void Escape() {
    const size_t start = at++;
    if (at >= s.size()) return Fault("an escape at the end");
    const char kind = s[at++];
    if (kind == 'E') {  // printer reset
      if (!result.jobStarted) result.resetFirst = true;
      return;
    }
    if (kind == '%') {
      if (s.compare(start + 1, kUniversalExit.size(), kUniversalExit) == 0) {
        at = start + 1 + kUniversalExit.size();
        context = Context::JobLanguage;
        return;
      }
    }
    if (kind < '!' || kind > '/') return Fault("an escape sequence of unknown form");
    // In QX-GL/2 the printer reads its own commands; of the escape sequences only those that leave
    // it: the universal exit and the reset above, and the language entries ESC"%<n>A" (the raster
    // language) and ESC"%<n>B" (QX-GL/2 itself). Any other is no command there.
    const bool readAsVector = context == Context::Vector;
    char group = 0;
    if (at < s.size() && IsLower(s[at])) group = s[at++];
    for (;;) {
      const size_t valueStart = at;
      if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
      while (at < s.size() && (IsDigit(s[at]) || s[at] == '.')) ++at;
      if (at >= s.size()) return Fault("an escape sequence cut short");
      const std::string text = s.substr(valueStart, at - valueStart);
      const long value = std::strtol(text.c_str(), nullptr, 10);
      const bool relative = !text.empty() && (text[0] == '+' || text[0] == '-');
      const char parameter = s[at++];
      const bool last = IsUpper(parameter);
      if (!last && !IsLower(parameter)) return Fault("an escape sequence with a bad parameter character");
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(parameter)));
      const bool hasData = upper == 'W' || (upper == 'V' && kind == '*' && group == 'b');
      if (hasData && (value < 0 || static_cast<size_t>(value) > s.size() - at)) {
        return Fault("escape data past the end");
      }
      const bool languageEntry = kind == '%' && group == 0 && (upper == 'A' || upper == 'B');
      if (readAsVector && !languageEntry) {
        if (last) Fault("a raster-language escape where the printer reads QX-GL/2");
      } else if (hasData) {
        Data(kind, group, upper, s.substr(at, static_cast<size_t>(value)));
      } else {
        Parameter(kind, group, upper, value, relative);
      }
      if (hasData) at += static_cast<size_t>(value);
      if (last) return;
    }
  }

  // The job's resolution, device pixels an inch; 0 before the header names it.
  long Dpi() const { return std::strtol(result.Setting("RESOLUTION").value_or("0").c_str(), nullptr, 10); }

  // The raster cursor and the pen are one position in two languages: ESC"%1A" puts the raster
  // cursor where the pen stands, ESC"%1B" the pen where the cursor stands (a value of 0 keeps each
  // language's own). Plotter units of the page's frame against device pixels.
  void EnterRaster(long value) {
    plotter.LeaveLanguage();
    const long dpi = Dpi();
    const std::optional<PlotPoint> pen = plotter.PenOnPage();
    if (value == 1 && pen && dpi > 0) {
      cursor = POINTL{static_cast<LONG>(std::lround(pen->x * dpi / kPlotterUnitsPerInch)),
                      static_cast<LONG>(std::lround(pen->y * dpi / kPlotterUnitsPerInch))};
    }
    context = Context::Raster;
  }

  void EnterVector(long value) {
    EndRasterBlock();
    const long dpi = Dpi();
    if (value == 1 && cursor && dpi > 0) {
      plotter.PlacePenOnPage({cursor->x * kPlotterUnitsPerInch / dpi, cursor->y * kPlotterUnitsPerInch / dpi});
    }
    context = Context::Vector;
  }

  // The end of a raster block (ESC"*rC", or leaving the language) moves the cursor down past it:
  // by its destination height when it is scaled (ESC"*t...V", decipoints), else by its rows.
  void EndRasterBlock() {
    if (!block) return;
    if (cursor) {
      const long dpi = Dpi();
      const bool scaled = block->scaled && block->destinationDecipoints && dpi > 0;
      cursor->y += scaled ? static_cast<LONG>(std::lround(*block->destinationDecipoints * dpi / 720.0))
                          : static_cast<LONG>(block->rows);
    }
    block.reset();
  }

  void Parameter(char kind, char group, char parameter, long value, bool relative) {
    if (kind == '*' && group == 'p' && (parameter == 'X' || parameter == 'Y')) {
      if (!cursor) cursor = POINTL{0, 0};
      LONG& coordinate = parameter == 'X' ? cursor->x : cursor->y;
      coordinate = relative ? coordinate + value : value;
      return;
    }
    if (kind == '*' && group == 'r' && parameter == 'A') {
      EndRasterBlock();
      RasterStart start{cursor, std::nullopt, sourceRows};
      const long dpi = Dpi();
      if (value == 3 && destinationWidthDecipoints && destinationDecipoints && dpi > 0) {
        start.destination = SIZE{static_cast<LONG>(std::lround(*destinationWidthDecipoints * dpi / 720.0)),
                                 static_cast<LONG>(std::lround(*destinationDecipoints * dpi / 720.0))};
      }
      Page().rasterStarts.push_back(start);
      block = Block{value == 3, destinationDecipoints, 0};
      return;
    }
    if (kind == '*' && group == 'r' && parameter == 'C') return EndRasterBlock();
    if (kind == '*' && group == 't' && parameter == 'V') {
      destinationDecipoints = value;
      return;
    }
    if (kind == '*' && group == 't' && parameter == 'H') {
      destinationWidthDecipoints = value;
      return;
    }
    if (kind == '*' && group == 'r' && parameter == 'T') {
      sourceRows = value;
      return;
    }
    if (kind == '*' && group == 'b' && parameter == 'Y') {
      if (block) block->rows += static_cast<size_t>(std::max(0L, value));
      return;
    }
    if (kind == '%' && parameter == 'B') {
      if (context == Context::Raster) EnterVector(value);
    } else if (kind == '%' && parameter == 'A') {
      if (context == Context::Vector) EnterRaster(value);
      context = Context::Raster;
    } else if (kind == '&' && group == 'u' && parameter == 'D') {
      Page().unitsPerInch = value;
    } else if (kind == '*' && group == 'r' && parameter == 'S') {
      Page().rasterWidths.push_back(value);
    }
  }

  void Data(char kind, char group, char upper, const std::string& data) {
    // The PCL3GUI configure-raster-data block: format, colour space, components, then the
    // horizontal and vertical resolution, big-endian.
    if (kind == '*' && group == 'g' && data.size() >= 8) {
      Page().configuredResolution =
          static_cast<long>(static_cast<unsigned char>(data[4]) << 8 | static_cast<unsigned char>(data[5]));
    } else if (kind == '*' && group == 'b') {
      Page();
      // A row: its last plane (W) moves the cursor a row down.
      if (block && upper == 'W') ++block->rows;
    }
  }

  // What the plotter drew and could not read for the command that started at start.
  void Plotted(size_t start) {
    std::vector<VectorDrawing> drawn = plotter.TakeDrawings();
    for (const std::string& fault : plotter.TakeFaults())
      result.faults.push_back(fault + " at byte " + std::to_string(start));
    if (drawn.empty()) return;
    PageReadBack& page = Page();
    for (VectorDrawing& drawing : drawn) {
      drawing.offset = start - pageStart;
      page.drawings.push_back(std::move(drawing));
    }
  }

  // One QX-GL/2 command: a mnemonic of two letters and its parameters up to the next letter or ";".
  void VectorCommand() {
    const char c = s[at];
    if (c == ';' || c == ' ' || c == '\r' || c == '\n') {
      ++at;
      return;
    }
    if (at + 1 >= s.size() || !std::isalpha(static_cast<unsigned char>(c)) ||
        !std::isalpha(static_cast<unsigned char>(s[at + 1]))) {
      Fault("a stray byte " + std::to_string(static_cast<unsigned char>(c)) + " in QX-GL/2");
      ++at;
      return;
    }
    const std::string mnemonic = {static_cast<char>(std::toupper(static_cast<unsigned char>(c))),
                                  static_cast<char>(std::toupper(static_cast<unsigned char>(s[at + 1])))};
    const size_t commandStart = at;
    at += 2;
    if (mnemonic == "PE") {
      EncodedPolyline();
      return Plotted(commandStart);
    }
    const size_t start = at;
    while (at < s.size() && (IsDigit(s[at]) || s[at] == ',' || s[at] == '.' || s[at] == '-' || s[at] == '+')) ++at;
    CheckWrittenForm(mnemonic, s.substr(start, at - start), commandStart);
    std::vector<double> values;
    std::vector<long> numbers;
    for (size_t p = start; p < at;) {
      const size_t comma = std::min(s.find(',', p), at);
      values.push_back(std::strtod(s.substr(p, comma - p).c_str(), nullptr));
      numbers.push_back(static_cast<long>(values.back()));
      p = comma + 1;
    }
    plotter.Command(mnemonic, values);
    Plotted(commandStart);
    if (mnemonic == "PS" && numbers.size() == 2) {
      Page().plotLength = numbers[0];
      Page().plotWidth = numbers[1];
    } else if (mnemonic == "RO" && numbers.size() == 1) {
      Page().plotRotation = numbers[0];
    } else if (mnemonic == "BP") {
      // A plot ended with "BP4,0" is abandoned.
      if (numbers.size() == 2 && numbers[0] == 4) Fault("the plot was abandoned (BP4,0)");
      Page();
    } else if (mnemonic == "PG") {
      EndPage();
    } else if (mnemonic == "RP") {
      if (result.pages.empty() || pageOpen) return Fault("a replot before any page ended");
      result.pages.back().replots += numbers.empty() ? 1 : numbers[0];
    } else if (mnemonic == "EP" || mnemonic == "FP" || mnemonic == "PD" || mnemonic == "RR") {
      ++Page().vectorDrawings;
    }
  }

  // Numbers as the driver writes them: pen widths ("PW<mm>,<pen>") and miter limits ("LA3,<limit>")
  // in hundredths, with exactly two decimals; a curve's points whole.
  void CheckWrittenForm(const std::string& mnemonic, const std::string& parameters, size_t start) {
    std::vector<std::string> numbers;
    for (size_t p = 0; p <= parameters.size();) {
      const size_t comma = std::min(parameters.find(',', p), parameters.size());
      numbers.push_back(parameters.substr(p, comma - p));
      p = comma + 1;
    }
    const auto hundredths = [](const std::string& number) {
      const size_t point = number.find('.');
      return point != std::string::npos && point > 0 && number.size() - point == 3;
    };
    bool written = true;
    if (mnemonic == "PW") {
      written = parameters.empty() || hundredths(numbers.front());
    } else if (mnemonic == "LA") {
      for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        if (numbers[i] == "3" && !hundredths(numbers[i + 1])) written = false;
      }
    } else if (mnemonic == "BR" || mnemonic == "BZ") {
      written = parameters.find('.') == std::string::npos;
    }
    if (!written) {
      result.unwrittenForms.push_back(mnemonic + parameters + " at byte " + std::to_string(start));
    }
  }

  // "PE": flags and base-64 encoded numbers up to ";". A number is bytes 63 to 126 ended by one of
  // 191 to 254. Two numbers make a point; a point after the flag "<" is a move, any other draws.
  // ":" (a pen) takes a number that is no coordinate.
  void EncodedPolyline() {
    const size_t bodyStart = at;
    bool penUp = false;
    bool skipNumber = false;
    size_t coordinates = 0;
    long drawn = 0;
    for (; at < s.size() && s[at] != ';'; ++at) {
      const auto byte = static_cast<unsigned char>(s[at]);
      if (byte == '<') {
        penUp = true;
      } else if (byte == ':') {
        skipNumber = true;
      } else if (byte != '=' && byte != '9' && (byte < 63 || byte > 126) && (byte < 191 || byte > 254)) {
        result.unwrittenForms.push_back("PE flag " + std::to_string(byte) + " at byte " + std::to_string(at));
      } else if (byte >= 191 && byte <= 254) {
        if (skipNumber) {
          skipNumber = false;
        } else if (++coordinates % 2 == 0) {
          drawn += penUp ? 0 : 1;
          penUp = false;
        }
      }
    }
    plotter.EncodedPolyline(s.substr(bodyStart, at - bodyStart));
    if (at < s.size()) ++at;
    if (drawn > 0) ++Page().vectorDrawings;
  }

  const std::string& s;
  size_t at = 0;
  // A raster block being read: whether it is scaled (ESC"*r3A"), its destination height, its rows.
  struct Block {
    bool scaled = false;
    std::optional<long> destinationDecipoints;
    size_t rows = 0;
  };

  Context context = Context::Raster;
  std::optional<POINTL> cursor;  // none until a cursor move or a language entry places it
  std::optional<Block> block;
  std::optional<long> destinationDecipoints;       // the last ESC"*t...V"
  std::optional<long> destinationWidthDecipoints;  // the last ESC"*t...H"
  std::optional<long> sourceRows;                  // the last ESC"*r...T"
  QxglPlotter plotter;
  bool pageOpen = false;
  size_t pageStart = 0;
  JobStreamReadBack result;
};

}  // namespace

std::optional<std::string> JobStreamReadBack::Setting(const std::string& name) const {
  const auto found = settings.find(name);
  if (found == settings.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> JobStreamReadBack::JobAttribute(const std::string& name) const {
  const std::string prefix = "\"" + name + "=";
  for (auto [at, last] = settings.equal_range("JOBATTR"); at != last; ++at) {
    const std::string& quoted = at->second;
    if (quoted.size() > prefix.size() && quoted.compare(0, prefix.size(), prefix) == 0 && quoted.back() == '"') {
      return quoted.substr(prefix.size(), quoted.size() - prefix.size() - 1);
    }
  }
  return std::nullopt;
}

long JobStreamReadBack::Sheets() const {
  long copies = 1;
  if (const auto text = Setting("COPIES")) copies = std::strtol(text->c_str(), nullptr, 10);
  long sheets = 0;
  for (const PageReadBack& page : pages) sheets += 1 + page.replots;
  return sheets * copies;
}

JobStreamReadBack ReadJobStream(const std::string& stream) { return Reader(stream).Read(); }

std::optional<DWORD> LaidColour(const langtest::RasterBlock& block, DWORD source, DWORD colourBits) {
  constexpr LONG kPageKept = 0xAA;
  constexpr LONG kForeground = 0xF0;
  constexpr LONG kForegroundWhereSourceIsWhite = 0xE2;
  constexpr LONG kForegroundWhereSourceIsBlack = 0xB8;
  const bool white = (source & colourBits) == colourBits;
  const std::optional<DWORD> foreground = block.foreground & colourBits;
  switch (block.logicalOperation) {
    case kPageKept:
      return std::nullopt;
    case kForeground:
      return foreground;
    case kForegroundWhereSourceIsWhite:
      return white ? foreground : std::nullopt;
    case kForegroundWhereSourceIsBlack:
      return (source & colourBits) == 0 ? foreground : std::nullopt;
    default:
      return white ? std::nullopt : std::optional<DWORD>(source & colourBits);
  }
}

namespace {

// Each raster row of the page, as it is read, with the device pixel it starts at: a block's first
// row starts at the cursor where the block starts, else below the block before it. Rows are not kept:
// a long page's rows run to gigabytes.
using PlacedRow =
    std::function<void(const langtest::RasterBlock& block, POINTL start, const std::vector<DWORD>& colours)>;

void ForEachPlacedRow(const PageReadBack& page, std::vector<std::string>& faults, const PlacedRow& place) {
  size_t placed = 0;  // blocks whose origin is known
  POINTL origin{0, 0};
  const auto destinationOf = [&page](size_t block) {
    return block < page.rasterStarts.size() ? page.rasterStarts[block].destination : std::nullopt;
  };
  std::vector<DWORD> stretched;
  const langtest::ReadBack back = langtest::ReadRaster(
      page.bytes, [&](const std::vector<langtest::RasterBlock>& blocks, size_t row, const std::vector<DWORD>& colours) {
        for (; placed < blocks.size(); ++placed) {
          if (placed > 0) {
            const std::optional<SIZE> before = destinationOf(placed - 1);
            origin.y += before ? before->cy : static_cast<LONG>(blocks[placed - 1].rowCount);
          }
          if (placed < page.rasterStarts.size() && page.rasterStarts[placed].cursor) {
            origin = *page.rasterStarts[placed].cursor;
          }
        }
        const std::optional<SIZE> destination = destinationOf(blocks.size() - 1);
        if (!destination || colours.empty()) {
          place(blocks.back(), POINTL{origin.x, origin.y + static_cast<LONG>(row)}, colours);
          return;
        }
        // A scaled block: each source pixel covers the device pixels of its share of the
        // destination, across and down (down as across when the source rows were not sent).
        const int64_t across = static_cast<int64_t>(colours.size());
        const std::optional<long> rows = page.rasterStarts[blocks.size() - 1].sourceRows;
        const int64_t down = rows && *rows > 0 ? *rows : across * destination->cy / std::max<LONG>(destination->cx, 1);
        stretched.resize(static_cast<size_t>(std::max<LONG>(destination->cx, 0)));
        for (size_t x = 0; x < stretched.size(); ++x) {
          stretched[x] = colours[static_cast<size_t>(static_cast<int64_t>(x) * across / destination->cx)];
        }
        const int64_t first = static_cast<int64_t>(row) * destination->cy / std::max<int64_t>(down, 1);
        const int64_t end = static_cast<int64_t>(row + 1) * destination->cy / std::max<int64_t>(down, 1);
        for (int64_t y = first; y < end; ++y) {
          place(blocks.back(), POINTL{origin.x, origin.y + static_cast<LONG>(y)}, stretched);
        }
      });
  for (const std::string& fault : back.faults) faults.push_back("raster read-back: " + fault);
  if (back.blocks.size() != page.rasterStarts.size()) {
    faults.push_back(std::to_string(back.blocks.size()) + " raster blocks read back, " +
                     std::to_string(page.rasterStarts.size()) + " started");
  }
}

// What a pixel lays on a page that may hold ink already: what it lays on white paper, and besides
// that the white of a source copied opaquely (ESC*v1N, or a colour other than the transparent one).
std::optional<DWORD> CoveringColour(const langtest::RasterBlock& block, DWORD source, DWORD colourBits) {
  constexpr LONG kSourceCopy = 0xCC;
  if (const std::optional<DWORD> colour = LaidColour(block, source, colourBits)) return colour;
  const bool transparent = block.sourceTransparent && (source & colourBits) == (block.transparentColour & colourBits);
  if (block.logicalOperation != kSourceCopy || transparent) return std::nullopt;
  return source & colourBits;
}

// Each pixel of a row as the printer sees it, through the image-data configuration of its block
// (an indexed row holds palette indices, not colours): what it lays on white paper, or with
// covering, on a page that may hold ink already. A run of one source value is laid at once:
// layRun(x, y, count, colour).
void LayRow(const langtest::RasterBlock& block, POINTL start, const std::vector<DWORD>& pixels, DWORD colourBits,
            const std::function<void(LONG x, LONG y, LONG count, DWORD colour)>& layRun, bool covering = false) {
  for (size_t at = 0; at < pixels.size();) {
    const DWORD source = pixels[at];
    size_t end = at + 1;
    while (end < pixels.size() && pixels[end] == source) ++end;
    if (const std::optional<DWORD> colour =
            covering ? CoveringColour(block, source, colourBits) : LaidColour(block, source, colourBits)) {
      layRun(start.x + static_cast<LONG>(at), start.y, static_cast<LONG>(end - at), *colour);
    }
    at = end;
  }
}

// The smallest rectangle holding each colour laid. A fill lays one colour over millions of pixels
// in a row, so the last colour's rectangle is kept at hand rather than looked up for each.
class InkAreas {
 public:
  void Add(LONG x, LONG y, DWORD colour) {
    if (last_ == nullptr || colour != lastColour_) {
      const auto [found, added] = areas_.try_emplace(colour, RECTL{x, y, x + 1, y + 1});
      last_ = &found->second;
      lastColour_ = colour;
      if (added) return;
    }
    RECTL& area = *last_;
    area =
        RECTL{std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1), std::max(area.bottom, y + 1)};
  }
  // Pixels x to x + count - 1 of row y: the rectangle takes in both ends.
  void AddRun(LONG x, LONG y, LONG count, DWORD colour) {
    Add(x, y, colour);
    if (count > 1) Add(x + count - 1, y, colour);
  }
  std::map<DWORD, RECTL> Areas() && { return std::move(areas_); }

 private:
  std::map<DWORD, RECTL> areas_;
  RECTL* last_ = nullptr;
  DWORD lastColour_ = 0;
};

// LayPageRaster a run of one colour at a time.
void LayPageRasterRuns(const PageReadBack& page, DWORD colourBits, std::vector<std::string>& faults,
                       const std::function<void(LONG x, LONG y, LONG count, DWORD colour)>& layRun) {
  ForEachPlacedRow(page, faults,
                   [&](const langtest::RasterBlock& block, POINTL start, const std::vector<DWORD>& pixels) {
                     LayRow(block, start, pixels, colourBits, layRun);
                   });
}

}  // namespace

void LayPageRaster(const PageReadBack& page, DWORD colourBits, std::vector<std::string>& faults,
                   const std::function<void(LONG x, LONG y, DWORD colour)>& lay) {
  LayPageRasterRuns(page, colourBits, faults, [&lay](LONG x, LONG y, LONG count, DWORD colour) {
    for (LONG at = 0; at < count; ++at) lay(x + at, y, colour);
  });
}

void LayPage(const PageReadBack& page, long dpi, DWORD colourBits, std::vector<std::string>& faults,
             const PageSurface& surface) {
  size_t drawn = 0;
  auto drawUpTo = [&](size_t offset) {
    for (; drawn < page.drawings.size() && page.drawings[drawn].offset < offset; ++drawn) {
      LayVectorDrawing(page.drawings[drawn], dpi, colourBits, surface);
    }
  };
  ForEachPlacedRow(page, faults,
                   [&](const langtest::RasterBlock& block, POINTL start, const std::vector<DWORD>& pixels) {
                     drawUpTo(block.start);
                     LayRow(
                         block, start, pixels, colourBits,
                         [&surface](LONG x, LONG y, LONG count, DWORD colour) {
                           // The run's part inside the surface.
                           const LONG first = std::max<LONG>(x, 0);
                           const LONG end = std::min<LONG>(x + count, surface.width);
                           if (y < 0 || y >= surface.height || first >= end) return;
                           if (surface.layRun) {
                             surface.layRun(first, y, end - first, colour);
                           } else {
                             for (LONG at = first; at < end; ++at) surface.lay(at, y, colour);
                           }
                         },
                         true);
                   });
  drawUpTo(page.bytes.size());
}

std::map<DWORD, RECTL> LaidPageInk(const PageReadBack& page, long dpi, SIZE pixels, DWORD colourBits,
                                   std::vector<std::string>& faults) {
  InkAreas ink;
  PageSurface surface;
  surface.width = pixels.cx;
  surface.height = pixels.cy;
  surface.pixel = [](LONG, LONG) { return DWORD{0xFFFFFF}; };
  surface.lay = [&ink, colourBits](LONG x, LONG y, DWORD colour) {
    if ((colour & colourBits) != colourBits) ink.Add(x, y, colour);
  };
  surface.layRun = [&ink, colourBits](LONG x, LONG y, LONG count, DWORD colour) {
    if ((colour & colourBits) != colourBits) ink.AddRun(x, y, count, colour);
  };
  LayPage(page, dpi, colourBits, faults, surface);
  return std::move(ink).Areas();
}

std::vector<DWORD> LaidPagePixels(const PageReadBack& page, long dpi, SIZE pixels, DWORD colourBits,
                                  std::vector<std::string>& faults) {
  const size_t width = static_cast<size_t>(std::max<LONG>(pixels.cx, 0));
  std::vector<DWORD> laid(width * static_cast<size_t>(std::max<LONG>(pixels.cy, 0)), 0xFFFFFF & colourBits);
  PageSurface surface;
  surface.width = pixels.cx;
  surface.height = pixels.cy;
  surface.pixel = [&laid, width](LONG x, LONG y) {
    return laid[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
  };
  surface.lay = [&laid, width, colourBits](LONG x, LONG y, DWORD colour) {
    laid[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = colour & colourBits;
  };
  surface.layRun = [&laid, width, colourBits](LONG x, LONG y, LONG count, DWORD colour) {
    const auto first =
        laid.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * width + static_cast<size_t>(x));
    std::fill(first, first + count, colour & colourBits);
  };
  LayPage(page, dpi, colourBits, faults, surface);
  return laid;
}

std::map<DWORD, RECTL> ReadPageInk(const PageReadBack& page, DWORD colourBits, std::vector<std::string>& faults) {
  InkAreas ink;
  LayPageRasterRuns(page, colourBits, faults,
                    [&ink](LONG x, LONG y, LONG count, DWORD colour) { ink.AddRun(x, y, count, colour); });
  return std::move(ink).Areas();
}

std::string WithJobIdentityMasked(std::string stream) {
  for (const char* field : {"@PJL SET JOBATTR = \"JobAcct4=", "@PJL SET JOBATTR = \"JobAcct5="}) {
    const std::string prefix = field;
    for (size_t at = stream.find(prefix); at != std::string::npos; at = stream.find(prefix, at)) {
      at += prefix.size();
      const size_t end = stream.find_first_of("\"\r\n", at);
      for (; at < (end == std::string::npos ? stream.size() : end); ++at) stream[at] = '#';
    }
  }
  return stream;
}

std::string WithoutCommonHeader(const std::string& stream) {
  static const std::string kLines[] = {"@PJL SET STRINGCODESET = ", "@PJL COMMENT ",
                                       "@PJL SET JOBATTR = ", "@PJL SET JOBNAME = ", "@PJL SET USERNAME = "};
  std::string kept;
  for (size_t at = 0; at < stream.size();) {
    const size_t end = stream.find('\n', at);
    const size_t next = end == std::string::npos ? stream.size() : end + 1;
    const bool common = std::any_of(std::begin(kLines), std::end(kLines), [&](const std::string& line) {
      return stream.compare(at, line.size(), line) == 0;
    });
    if (!common) kept.append(stream, at, next - at);
    at = next;
  }
  return kept;
}

}  // namespace streamread
