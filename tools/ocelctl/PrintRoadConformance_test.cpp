// The whole print road against the printer languages: a table of choices, each printed with
// "ocelctl print" into a file and read back as the printer reads it. For every row: the job
// header's paper, resolution, copies and render mode, the language entered; the page as the
// printer language draws it (the QX-GL/2 plot size, the raster's width and resolution); where and
// in which colour a known patch lands; how many pages and sheets come out.
//
// The expected values come from the choices and the printer languages alone: paper sizes from the
// papers' own definitions, device pixels from the resolution, job-language sizes in decipoints
// (1/720 inch), plotter units of 1/1016 inch. Sizes may differ from the exact value by the device
// pixels the driver rounds up (margins and printable area each to whole pixels). The medium and
// the print mode come from the model's product data, read with its own tables: the medium's id,
// the print-mode switches the chosen quality and medium select, and the printer's print mode for
// them.
//
// A new choice is a new row of Rows(). A row that fails says which choice it is, what was expected
// and what came out.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>
#include <winspool.h>
#include <winreg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "WholeJobTestSupport.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/ownership/RegistryKey.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

constexpr double kMicronsPerInch = 25400;
constexpr double kDecipointsPerInch = 720;
constexpr double kPlotterUnitsPerInch = 1016;

// The papers of the sample model's paper-size feature by the names "ocelctl options" lists, with
// their portrait width and length in micrometres.
struct Paper {
  const char* name;
  double width;
  double length;
};

constexpr double In(double inches) { return inches * kMicronsPerInch; }
constexpr double Mm(double millimetres) { return millimetres * 1000; }

constexpr Paper kPapers[] = {
    {"Letter", In(8.5), In(11)},      {"Legal", In(8.5), In(14)},       {"A4", Mm(210), Mm(297)},
    {"Tabloid", In(11), In(17)},      {"ANSI C", In(17), In(22)},       {"ANSI D", In(22), In(34)},
    {"ANSI E", In(34), In(44)},       {"ANSI F", In(28), In(40)},       {"Arch A", In(9), In(12)},
    {"Arch B", In(12), In(18)},       {"Arch C", In(18), In(24)},       {"Arch D", In(24), In(36)},
    {"Arch E", In(36), In(48)},       {"Arch E1", In(30), In(42)},      {"Arch E2", In(26), In(38)},
    {"Arch E3", In(27), In(39)},      {"A3", Mm(297), Mm(420)},         {"A2", Mm(420), Mm(594)},
    {"A1", Mm(594), Mm(841)},         {"A0", Mm(841), Mm(1189)},        {"B4 (ISO)", Mm(250), Mm(353)},
    {"B3 (ISO)", Mm(353), Mm(500)},   {"B2 (ISO)", Mm(500), Mm(707)},   {"B1 (ISO)", Mm(707), Mm(1000)},
    {"B0 (ISO)", Mm(1000), Mm(1414)}, {"B4 (JIS)", Mm(257), Mm(364)},   {"B3 (JIS)", Mm(364), Mm(515)},
    {"B2 (JIS)", Mm(515), Mm(728)},   {"B1 (JIS)", Mm(728), Mm(1030)},  {"B0 (JIS)", Mm(1030), Mm(1456)},
    {"10 x 12 in", In(10), In(12)},   {"10 x 15 in", In(10), In(15)},   {"11 x 14 in", In(11), In(14)},
    {"12 x 16 in", In(12), In(16)},   {"14 x 17 in", In(14), In(17)},   {"14 x 18 in", In(14), In(18)},
    {"16 x 20 in", In(16), In(20)},   {"18 x 22 in", In(18), In(22)},   {"20 x 24 in", In(20), In(24)},
    {"22 x 28 in", In(22), In(28)},   {"24 x 30 in", In(24), In(30)},   {"30 x 40 cm", Mm(300), Mm(400)},
    {"30 x 45 cm", Mm(300), Mm(450)}, {"40 x 60 cm", Mm(400), Mm(600)}, {"60 x 90 cm", Mm(600), Mm(900)},
    {"50 x 76 cm", Mm(500), Mm(760)}, {"Super B", In(13), In(19)},      {"Super C", In(18), In(24)},
    {"Super D", In(24), In(36)},
};

// The user's custom forms a row may name, each added with "ocelctl forms add" before its job.
constexpr Paper kForms[] = {{"Banner", Mm(914), Mm(3000)}};

const Paper* FindForm(const std::string& name) {
  for (const Paper& form : kForms) {
    if (name == form.name) return &form;
  }
  return nullptr;
}

// Each paper's oversize twin, by the name "Oversize: " and the paper's, is the paper's size.
constexpr char kTwinPrefix[] = "Oversize: ";

// The paper a twin's name stands for; nullopt for a paper's own name.
std::optional<std::string> TwinOf(const std::string& name) {
  const std::string prefix = kTwinPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return name.substr(prefix.size());
}

const Paper* FindPaper(const std::string& name) {
  const std::string paperName = TwinOf(name).value_or(name);
  for (const Paper& paper : kPapers) {
    if (paperName == paper.name) return &paper;
  }
  return FindForm(name);
}

enum class Language { Qxgl2, Pcl3Gui };
// How a row chooses object (vector) or banded (raster) mode: not at all (the driver's default,
// banded), with "print --mode vector|raster", or through the print-mode setting of the job
// devmode's private settings.
enum class ModeChoice { Default, Option, Devmode };

// How a row chooses its print quality: with "print --quality", in the printing preferences
// ("ocelctl options --set"), or with a PrintTicket that names only the quality ("ocelctl ticket
// --from").
enum class QualityRoad { Print, Preferences, Ticket };

// The quality levels a row chooses in the preferences ("Quality level"), by their option ids.
const std::map<std::string, long> kQualityLevels = {{"Speed", 1}, {"Maximum", 4}};
// The qualities a ticket names, by the PrintSchema names of the model's Fast, Normal and Best, and
// the quality level each asks for.
const std::map<std::string, std::pair<std::string, long>> kTicketQualities = {
    {"Fast", {"Draft", 1}}, {"Normal", {"Normal", 2}}, {"Best", {"High", 3}}};

// One row: the choices of one job.
struct Row {
  std::string paper = "Letter";
  bool landscape = false;
  int resolution = 300;  // the printing preferences' resolution ("ocelctl options --set")
  // The preferences' rendering resolution, set after the resolution; 0 leaves it as the resolution
  // sets it.
  int renderingResolution = 0;
  std::string quality;  // --quality; empty leaves the preferences' choice
  QualityRoad qualityRoad = QualityRoad::Print;
  std::string qualityLevel;             // "Quality level" in the preferences, beside the Custom quality
  std::string media;                    // --media; empty leaves the preferences' choice
  std::string color = "Color";          // --color
  int copies = 1;                       // --copies
  Language language = Language::Qxgl2;  // PCL3GUI through the job devmode's private settings
  bool objectMode = false;
  ModeChoice modeChoice = ModeChoice::Default;
  // The layout settings of "ocelctl print"; empty (false) leaves the preferences' choice.
  std::string scale;  // --scale PERCENT
  std::string fitTo;  // --fit-to PAPER
  bool borderless = false;
  std::string cutter;     // --cutter on|off
  std::string rotate;     // --rotate auto|0|90|180|270
  std::string pageOrder;  // --page-order first|last
  // How the printer keeps the job ("print --store"), and the PIN of a job kept under one (--pin).
  std::string store;
  std::string pin;
  std::string account;  // --account ID
  // The job draws a green frame 5 mm inside the paper besides the patches.
  bool frame = false;
};

// The layout settings of a row as "ocelctl print" takes them.
std::vector<std::string> LayoutArguments(const Row& row) {
  std::vector<std::string> args;
  const std::pair<const char*, const std::string*> named[] = {
      {"--scale", &row.scale},   {"--fit-to", &row.fitTo},         {"--cutter", &row.cutter},
      {"--rotate", &row.rotate}, {"--page-order", &row.pageOrder}, {"--store", &row.store},
      {"--pin", &row.pin},       {"--account", &row.account}};
  for (const auto& [option, value] : named) {
    if (!value->empty()) args.insert(args.end(), {option, *value});
  }
  if (row.borderless) args.push_back("--borderless");
  return args;
}

std::string Describe(const Row& row) {
  std::ostringstream text;
  text << row.paper << (row.landscape ? " landscape" : " portrait") << ", " << row.resolution << " dpi";
  if (row.renderingResolution != 0) text << " rendered at " << row.renderingResolution << " dpi";
  if (!row.quality.empty()) text << ", quality " << row.quality;
  if (row.qualityRoad == QualityRoad::Preferences) text << " (preferences)";
  if (row.qualityRoad == QualityRoad::Ticket) text << " (ticket)";
  if (!row.qualityLevel.empty()) text << ", quality level " << row.qualityLevel;
  if (!row.media.empty()) text << ", " << row.media;
  text << ", " << row.color << ", " << row.copies << (row.copies == 1 ? " copy" : " copies") << ", "
       << (row.language == Language::Qxgl2 ? "QX-GL/2 " : "PCL3GUI ") << (row.objectMode ? "object" : "banded");
  if (row.modeChoice == ModeChoice::Option) text << (row.objectMode ? " (--mode vector)" : " (--mode raster)");
  if (row.modeChoice == ModeChoice::Devmode) text << " (devmode)";
  for (const std::string& arg : LayoutArguments(row)) text << " " << arg;
  return text.str();
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  // Every paper, both ways round, at the lowest resolution, in object mode: the page is then
  // drawn as what is on it, and the row's time does not grow with the paper.
  for (const Paper& paper : kPapers) {
    for (const bool landscape : {false, true}) {
      Row row;
      row.paper = paper.name;
      row.landscape = landscape;
      row.objectMode = true;
      row.modeChoice = ModeChoice::Devmode;
      rows.push_back(row);
    }
  }
  // Every paper's oversize twin, in object mode.
  for (const Paper& paper : kPapers) {
    Row row;
    row.paper = kTwinPrefix + std::string(paper.name);
    row.objectMode = true;
    row.modeChoice = ModeChoice::Devmode;
    rows.push_back(row);
  }
  // Banded, the whole paper is the page's raster: the small papers, both ways round, in both
  // languages.
  for (const char* paper : {"Letter", "A4"}) {
    for (const bool landscape : {false, true}) {
      for (const Language language : {Language::Qxgl2, Language::Pcl3Gui}) {
        Row row;
        row.paper = paper;
        row.landscape = landscape;
        row.language = language;
        rows.push_back(row);
      }
    }
  }
  for (const int resolution : {600, 1200}) {
    Row row;
    row.resolution = resolution;
    rows.push_back(row);
  }
  // A rendering resolution below the resolution, chosen apart in the preferences: the page is
  // drawn at the rendering resolution, and the printer enlarges its rasters to the page.
  for (const auto& [resolution, rendering] : {std::pair{600, 300}, {1200, 600}, {1200, 300}}) {
    for (const bool objectMode : {false, true}) {
      Row row;
      row.resolution = resolution;
      row.renderingResolution = rendering;
      row.objectMode = objectMode;
      row.modeChoice = objectMode ? ModeChoice::Option : ModeChoice::Default;
      rows.push_back(row);
    }
  }
  // Each quality with one way of keeping the job in the printer and an account id: the job's header
  // says how it is kept, carries the PIN of a job kept under one, and the account in its accounting
  // block.
  const std::pair<const char*, const char*> qualityAndStorage[] = {
      {"Fast", "print-and-store"}, {"Normal", "store-only"}, {"Best", "pin"}, {"Custom", "off"}};
  for (const auto& [quality, store] : qualityAndStorage) {
    Row row;
    row.quality = quality;
    row.store = store;
    row.account = std::string("Site ") + quality;
    if (row.store == "pin") row.pin = "4711";
    rows.push_back(row);
  }
  // Each quality of the print-mode table chosen in the preferences and by a ticket, and the levels
  // of the custom quality, over preferences of 600 dpi: the job's resolution and switches are the
  // print mode's.
  for (const QualityRoad road : {QualityRoad::Preferences, QualityRoad::Ticket}) {
    for (const char* quality : {"Fast", "Normal", "Best", "Custom"}) {
      if (road == QualityRoad::Ticket && kTicketQualities.count(quality) == 0) continue;
      Row row;
      row.resolution = 600;
      row.quality = quality;
      row.qualityRoad = road;
      rows.push_back(row);
    }
  }
  for (const auto& [level, option] : kQualityLevels) {
    Row row;
    row.resolution = 600;
    row.quality = "Custom";
    row.qualityRoad = QualityRoad::Preferences;
    row.qualityLevel = level;
    rows.push_back(row);
  }
  // Maximum detail is for photo media only.
  Row maximumDetail;
  maximumDetail.quality = "Maximum detail";
  maximumDetail.media = "Photo Gloss";
  rows.push_back(maximumDetail);
  // Every media type the model offers, by the name "ocelctl options" lists.
  for (const char* media : {"Plain Paper", "Bright White Bond", "Coated Paper", "Heavyweight Coated Paper",
                            "Super Heavyweight Matte", "Photo Gloss", "Photo Satin", "Clear Film",
                            "Natural Tracing Paper", "Vellum", "Backlit Display Film", "Recycled Bond", "Canvas"}) {
    Row row;
    row.media = media;
    rows.push_back(row);
  }
  for (const char* color : {"Grayscale", "Black and white"}) {
    Row row;
    row.color = color;
    rows.push_back(row);
  }
  // Each mode of QX-GL/2 chosen with "print --mode", and PCL3GUI (banded only), with one, two
  // and three copies.
  for (const int copies : {1, 2, 3}) {
    for (const bool objectMode : {false, true}) {
      Row row;
      row.objectMode = objectMode;
      row.modeChoice = ModeChoice::Option;
      row.copies = copies;
      rows.push_back(row);
    }
    Row row;
    row.language = Language::Pcl3Gui;
    row.copies = copies;
    rows.push_back(row);
  }
  for (const int copies : {2, 3}) {
    Row row;
    row.copies = copies;
    rows.push_back(row);
  }
  // Each layout setting by itself, one row for each of its values: the page's size on the paper (a
  // percentage, or enlarged or reduced onto another paper), the cutter, the rotation and the page
  // order.
  const std::pair<std::string Row::*, std::vector<const char*>> layoutSettings[] = {
      {&Row::scale, {"75", "125"}},         {&Row::fitTo, {"A4", "Arch A"}},
      {&Row::cutter, {"on", "off"}},        {&Row::rotate, {"0", "90", "180", "270", "auto"}},
      {&Row::pageOrder, {"first", "last"}},
  };
  for (const auto& [field, values] : layoutSettings) {
    for (const char* value : values) {
      Row row;
      row.*field = value;
      row.frame = field == &Row::fitTo;
      rows.push_back(row);
    }
  }
  // The page onto a user's form: the header names the form's size and the page is scaled onto it.
  for (const Paper& form : kForms) {
    Row row;
    row.fitTo = form.name;
    rows.push_back(row);
  }
  // A page fitted onto another paper in object mode too: the driver scales its objects itself.
  for (const char* paper : {"A4", "Arch A"}) {
    Row row;
    row.fitTo = paper;
    row.frame = true;
    row.objectMode = true;
    row.modeChoice = ModeChoice::Option;
    rows.push_back(row);
  }
  // Each rotation drawn as objects too (the patches are the asymmetric fixture): the page is turned
  // the way the bands turn it, each turn its own way.
  for (const char* rotation : {"0", "90", "180", "270", "auto"}) {
    Row row;
    row.rotate = rotation;
    row.objectMode = true;
    row.modeChoice = ModeChoice::Option;
    rows.push_back(row);
  }
  // The page order of an object-mode job, which its header carries, and qualities in object mode.
  const std::pair<std::string Row::*, std::vector<const char*>> objectModeSettings[] = {
      {&Row::pageOrder, {"first", "last"}}, {&Row::quality, {"Fast", "Best"}}};
  for (const auto& [field, values] : objectModeSettings) {
    for (const char* value : values) {
      Row row;
      row.*field = value;
      if (field == &Row::quality) row.resolution = 600;
      row.objectMode = true;
      row.modeChoice = ModeChoice::Option;
      rows.push_back(row);
    }
  }
  // Borderless printing is for photo media only.
  Row borderless;
  borderless.media = "Photo Gloss";
  borderless.borderless = true;
  rows.push_back(borderless);
  return rows;
}

// The sample model's product data, read with its own tables: the options of the features, the
// constraints that select an option when others are chosen, and the printer's print modes.
class ProductData {
 public:
  ProductData() {
    if (sqlite3_open_v2(OCEL_PRODUCT_ZDF, &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(m_db);
      m_db = nullptr;
    }
  }
  ~ProductData() { sqlite3_close(m_db); }
  ProductData(const ProductData&) = delete;
  ProductData& operator=(const ProductData&) = delete;

  static const ProductData& Sample() {
    static const ProductData data;
    return data;
  }

  // The option of a feature by the name a person reads (letter case and spaces aside).
  std::optional<long> OptionNamed(DWORD featureId, const std::string& name) const {
    for (const auto& row : Rows("SELECT OptionID, OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = ?", {featureId})) {
      if (Squeezed(row[1]) == Squeezed(name)) return std::stol(row[0]);
    }
    return std::nullopt;
  }
  std::optional<long> DefaultOption(DWORD featureId) const {
    return First("SELECT DefaultOption FROM CAP_FEATURES_INFO WHERE FeatureID = ?", {featureId});
  }
  std::string OptionName(DWORD featureId, long optionId) const {
    return Text("SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = ? AND OptionID = ?", {featureId, optionId});
  }
  std::string Category(DWORD featureId, long optionId) const {
    return Text("SELECT Category FROM CAP_OPTIONS_INFO WHERE FeatureID = ? AND OptionID = ?", {featureId, optionId});
  }

  // The option a feature takes when the given options are chosen: the one a constraint selects
  // whose conditions all hold for them, else the feature's default.
  std::optional<long> Follows(DWORD featureId, const std::map<DWORD, long>& chosen) const {
    constexpr char kSelections[] =
        "SELECT CONSTRAINT_ACTION.OptionID, ConstraintID FROM CONSTRAINT_ACTION JOIN CONSTRAINT_ACTION_RELATIONSHIP "
        "ON CONSTRAINT_ACTION_RELATIONSHIP.ActionId = CONSTRAINT_ACTION.ActionID "
        "WHERE FeatureID = ? AND ActionType IN (1, 26)";
    constexpr char kConditions[] =
        "SELECT FeatureID, OptionID, ConditionType FROM CONSTRAINT_PRECONDITION JOIN "
        "CONSTRAINT_PRECONDITION_RELATIONSHIP ON CONSTRAINT_PRECONDITION_RELATIONSHIP.PreconditionID = "
        "CONSTRAINT_PRECONDITION.PreConditionID WHERE ConstraintID = ?";
    for (const auto& selection : Rows(kSelections, {featureId})) {
      const auto conditions = Rows(kConditions, {std::stol(selection[1])});
      const bool hold = !conditions.empty() && std::all_of(conditions.begin(), conditions.end(), [&](const auto& c) {
        const auto option = chosen.find(std::stoul(c[0]));
        if (option == chosen.end()) return false;
        return (option->second == std::stol(c[1])) == (c[2] == "1");
      });
      if (hold) return std::stol(selection[0]);
    }
    return DefaultOption(featureId);
  }

  // The resolution of the printer's print mode for a media group, a print-quality level and the
  // four switches; 0 without one.
  long PrintModeResolution(long mediaGroup, long level, const std::vector<long>& switches) const {
    return First(
               "SELECT EKeyDword_PmReportedHorzDpi FROM FDT4115 WHERE MediaGroup = ? AND PrintQualityLevel = ? AND "
               "MaximumDetail = ? AND Economode = ? AND MorePasses = ? AND Unidirectional = ?",
               {mediaGroup, level, switches[0], switches[1], switches[2], switches[3]})
        .value_or(0);
  }

  // Whether the printer has a print mode for a media group, a print-quality level and the four
  // switches (maximum detail, economode, more passes, unidirectional; 1 off, 2 on).
  bool HasPrintMode(long mediaGroup, long level, long maximumDetail, long economode, long morePasses,
                    long unidirectional) const {
    return First(
               "SELECT count(*) FROM FDT4115 WHERE MediaGroup = ? AND PrintQualityLevel = ? AND MaximumDetail = ? "
               "AND Economode = ? AND MorePasses = ? AND Unidirectional = ?",
               {mediaGroup, level, maximumDetail, economode, morePasses, unidirectional})
               .value_or(0) > 0;
  }

 private:
  static std::string Squeezed(const std::string& name) {
    std::string squeezed;
    for (const char c : name) {
      if (c != ' ') squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return squeezed;
  }

  // Each row's columns as text.
  std::vector<std::vector<std::string>> Rows(const char* sql, const std::vector<long>& parameters) const {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (m_db == nullptr || sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "the product data cannot answer " << sql;
      sqlite3_finalize(statement);
      return rows;
    }
    for (size_t index = 0; index < parameters.size(); ++index) {
      sqlite3_bind_int64(statement, static_cast<int>(index + 1), parameters[index]);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> columns;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        columns.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(std::move(columns));
    }
    sqlite3_finalize(statement);
    return rows;
  }
  std::string Text(const char* sql, const std::vector<long>& parameters) const {
    const auto rows = Rows(sql, parameters);
    return rows.empty() ? std::string() : rows.front().front();
  }
  std::optional<long> First(const char* sql, const std::vector<long>& parameters) const {
    const std::string text = Text(sql, parameters);
    return text.empty() ? std::nullopt : std::optional<long>(std::stol(text));
  }

  sqlite3* m_db = nullptr;
};

// The resolution a row's job prints at: the preferences' own, unless the row chooses another print
// mode (a quality or a quality level other than the preferences', a medium of another media group);
// the printer's print mode for the medium's group, the quality's level (a ticket's own) and the
// switches the quality selects then gives it.
int ExpectedResolution(const Row& row) {
  const ProductData& data = ProductData::Sample();
  const long defaultMedium = data.DefaultOption(kFeatureMediaType).value_or(0);
  const long defaultQuality = data.DefaultOption(kFeaturePrintQuality).value_or(0);
  const long medium = row.media.empty() ? defaultMedium : data.OptionNamed(kFeatureMediaType, row.media).value_or(0);
  const long quality =
      row.quality.empty() ? defaultQuality : data.OptionNamed(kFeaturePrintQuality, row.quality).value_or(0);
  // The media group follows the medium, except for the media the driver leaves the group as it was.
  const std::set<long> keepingTheGroup = {*data.OptionNamed(kFeatureMediaType, "Recycled Bond"),
                                          *data.OptionNamed(kFeatureMediaType, "Canvas")};
  const auto group = [&](long option) {
    if (keepingTheGroup.count(option) != 0) option = defaultMedium;
    return std::strtol(data.Category(kFeatureMediaType, option).c_str(), nullptr, 10);
  };
  if (quality == defaultQuality && group(medium) == group(defaultMedium) && row.qualityLevel.empty()) {
    return row.resolution;
  }
  const std::map<DWORD, long> choices = {{kFeatureMediaType, medium}, {kFeaturePrintQuality, quality}};
  long level = data.Follows(kFeaturePrintQualityLevel, choices).value_or(0);
  if (row.qualityRoad == QualityRoad::Ticket) level = kTicketQualities.at(row.quality).second;
  if (!row.qualityLevel.empty()) level = kQualityLevels.at(row.qualityLevel);
  std::vector<long> switches;
  for (const DWORD featureId :
       {kFeatureMaximumDetail, kFeatureEconomode, kFeatureMorePasses, kFeatureUnidirectionalPrinting}) {
    switches.push_back(data.Follows(featureId, choices).value_or(0));
  }
  return static_cast<int>(data.PrintModeResolution(group(medium), level, switches));
}

// The job every row prints: a page with a red picture one inch from the top left corner, one
// inch wide and half an inch high, and a blue rectangle (a vector fill) beside it, one inch
// further right, half an inch square.
constexpr char kJobText[] = "page 288 144\nimage red.png 72 72 72 36\nfill #0000FF rect 144 72 36 36\n";
constexpr int kJobPages = 1;
// The frame of the rows that draw one: four green strips 2 mm wide whose outer edges lie 5 mm inside
// the Letter paper, all four of which a page fitted onto another paper keeps.
constexpr char kFrameText[] =
    "fill #00FF00 rect 5mm 5mm 205.9mm 2mm\nfill #00FF00 rect 5mm 272.4mm 205.9mm 2mm\n"
    "fill #00FF00 rect 5mm 5mm 2mm 269.4mm\nfill #00FF00 rect 208.9mm 5mm 2mm 269.4mm\n";
constexpr double kFrameInset = Mm(5);

// The printer's widest roll, 44 inches.
constexpr double kWidestRoll = In(44);

std::string RenderModeOf(const std::string& color) {
  if (color == "Grayscale") return "GRAYSCALE";
  if (color == "Black and white") return "BLACKANDWHITE";
  return "COLOR";
}

// A row's findings, one line each.
class Findings {
 public:
  void Add(const std::string& line) { m_lines.push_back(line); }
  template <typename T>
  void Expect(const std::string& what, const T& expected, const T& actual) {
    if (expected == actual) return;
    std::ostringstream line;
    line << what << ": expected " << expected << ", came out " << actual;
    Add(line.str());
  }
  // An actual value within [low, high].
  void ExpectWithin(const std::string& what, long low, long high, std::optional<long> actual) {
    if (actual && *actual >= low && *actual <= high) return;
    std::ostringstream line;
    line << what << ": expected "
         << (low == high ? std::to_string(low) : std::to_string(low) + ".." + std::to_string(high)) << ", came out "
         << (actual ? std::to_string(*actual) : std::string("nothing"));
    Add(line.str());
  }
  bool Empty() const { return m_lines.empty(); }
  std::string Text() const {
    std::string text;
    for (const std::string& line : m_lines) text += "\n    " + line;
    return text;
  }

 private:
  std::vector<std::string> m_lines;
};

std::optional<long> Number(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text->c_str(), &end, 10);
  return *end == 0 ? std::optional<long>(value) : std::nullopt;
}

// A size in micrometres in another unit: the exact value rounded down, and that plus the two
// device pixels the driver may round up (margins and printable area each to whole pixels).
struct Span {
  long low;
  long high;
};
Span InUnits(double microns, double unitsPerInch, int dpi) {
  const double exact = microns * unitsPerInch / kMicronsPerInch;
  return {static_cast<long>(std::floor(exact)), static_cast<long>(std::ceil(exact + 2 * unitsPerInch / dpi))};
}

class PrintRoadConformanceTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // Not on the port FILE:, which sends every job in the default print mode and without auto-rotate.
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
    jobinputtest::WriteFile(Root() + "/red.png", jobinputtest::EncodePng(8, 8, jobinputtest::Plain(8, 8, 255, 0, 0)));
    job = Root() + "/patches.txt";
    std::ofstream(job, std::ios::binary) << kJobText;
    framedJob = Root() + "/framed.txt";
    std::ofstream(framedJob, std::ios::binary) << kJobText << kFrameText;
  }

  // The row's printing preferences: the resolution, and the quality of a row that chooses it there,
  // through "ocelctl options"; the quality of a ticket row through "ocelctl ticket". Empty when they
  // stand, else the problem.
  std::string Prefer(const Row& row) const {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
      RegDeleteValueW(RegistryKey(opened).get(), u"LX44");
    }
    // The quality after the resolution: its print mode's resolution replaces the one chosen before.
    std::vector<std::vector<std::string>> commands = {
        {"LX44", "--set", "Resolution=" + std::to_string(row.resolution) + " dpi"}};
    if (row.renderingResolution != 0) {
      commands.back().insert(commands.back().end(),
                             {"--set", "Rendering resolution=" + std::to_string(row.renderingResolution) + " dpi"});
    }
    if (row.qualityRoad == QualityRoad::Preferences) {
      commands.push_back({"LX44", "--set", "Print quality=" + row.quality});
      if (!row.qualityLevel.empty())
        commands.back().insert(commands.back().end(), {"--set", "Quality level=" + row.qualityLevel});
    }
    for (const std::vector<std::string>& args : commands) {
      std::string command = "ocelctl options";
      for (const std::string& arg : args) command += " \"" + arg + "\"";
      const Outcome set = RunVerb<OptionsVerb>(args);
      if (set.code != kExitOk) return command + ": " + set.err;
    }
    if (row.qualityRoad != QualityRoad::Ticket) return std::string();
    // A ticket an application makes of the quality alone.
    const std::string ticket = Root() + "/quality.xml";
    std::ofstream(ticket, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" version=\"1\">"
           "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:"
        << kTicketQualities.at(row.quality).first << "\"/></psf:Feature></psf:PrintTicket>";
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", ticket});
    return read.code == kExitOk ? std::string() : "ocelctl ticket LX44 --from " + ticket + ": " + read.err;
  }

  // The "ocelctl print" command line of the row.
  std::vector<std::string> PrintArguments(const Row& row) const {
    std::vector<std::string> args = {row.frame ? framedJob : job,
                                     "--printer",
                                     "LX44",
                                     "--paper",
                                     row.paper,
                                     "--orientation",
                                     row.landscape ? "Landscape" : "Portrait",
                                     "--color",
                                     row.color,
                                     "--output",
                                     Output()};
    if (!row.quality.empty() && row.qualityRoad == QualityRoad::Print) {
      args.insert(args.end(), {"--quality", row.quality});
    }
    if (!row.media.empty()) args.insert(args.end(), {"--media", row.media});
    if (row.copies != 1) args.insert(args.end(), {"--copies", std::to_string(row.copies)});
    if (row.modeChoice == ModeChoice::Option) args.insert(args.end(), {"--mode", row.objectMode ? "vector" : "raster"});
    const std::vector<std::string> layout = LayoutArguments(row);
    args.insert(args.end(), layout.begin(), layout.end());
    return args;
  }

  std::string Output() const { return Root() + "/row.prn"; }

  // A choice the tool has no option for (the printer language; the print mode of the devmode
  // rows) is made in the job devmode's private settings. The job then takes the print verb's road
  // from there: the devmode the tool makes of the named choices, the copies, the core driver's
  // render host and the real rendering plug-in, into the output file. Empty, or the problem.
  std::string PrintThroughTheDevmode(const Row& row) const {
    // An oversize twin is not a choice of the printing preferences: the job devmode asks for it by
    // its paper number, as an application does.
    std::vector<std::pair<DWORD, std::string>> choices = {
        {TARNU_FEATURE_PAPERSIZE, row.paper},
        {TARNU_FEATURE_ORIENTATION, row.landscape ? "Landscape" : "Portrait"},
        {kFeatureColor, row.color}};
    if (!row.media.empty()) choices.emplace_back(TARNU_FEATURE_MEDIATYPE, row.media);
    if (!row.quality.empty()) choices.emplace_back(TARNU_FEATURE_PRINTQUALITY, row.quality);
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    const std::string problem = OptionsVerb::JobDevmode("LX44", choices, devmode, notKept);
    if (!problem.empty()) return problem;
    if (!notKept.empty()) return notKept.front();
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    publicPart->dmCopies = static_cast<short>(row.copies);
    publicPart->dmFields |= DM_COPIES;
    if (row.language == Language::Pcl3Gui) {
      devmode = wholejob::WithEnumSetting(devmode, EKeyEnum_SdPdlType, kPdlPcl3Gui);
    }
    // Print mode 1 is object mode, 3 sends the job as a bitmap.
    if (row.modeChoice == ModeChoice::Devmode) {
      devmode = wholejob::WithEnumSetting(devmode, EKeyEnum_LfSendJobAsBitmap, row.objectMode ? 1 : 3);
    }
    std::string error;
    const std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(u"LX44", error);
    if (!host) return error;
    const std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::Open(job, error, {});
    if (!document) return error;
    standin::PrintDocumentPages pages(*document);
    standin::RenderJobOptions options;
    options.outputFile = standin::WindowsPath(Output());
    standin::RenderJobResult result;
    return host->Print(devmode, pages, options, result) ? std::string() : "the job failed: " + result.error;
  }

  // Prints the row's job; the stream, or nothing with the reason.
  std::optional<std::string> PrintRow(const Row& row, Findings& findings) {
    if (const Paper* form = FindForm(row.fitTo)) {
      const std::string size = std::to_string(std::lround(form->width / 1000)) + "x" +
                               std::to_string(std::lround(form->length / 1000)) + "mm";
      const Outcome added = RunVerb<FormsVerb>({"add", "LX44", form->name, size});
      if (added.code != kExitOk) {
        findings.Add("ocelctl forms add LX44 " + std::string(form->name) + " " + size + ": " + added.err);
        return std::nullopt;
      }
    }
    const std::string problem = Prefer(row);
    if (!problem.empty()) {
      findings.Add("the preferences could not be set: " + problem);
      return std::nullopt;
    }
    std::remove(Output().c_str());
    if (row.language == Language::Pcl3Gui || row.modeChoice == ModeChoice::Devmode) {
      const std::string failed = PrintThroughTheDevmode(row);
      if (!failed.empty()) {
        findings.Add("printed through the devmode: " + failed);
        return std::nullopt;
      }
    } else {
      const std::vector<std::string> args = PrintArguments(row);
      const Outcome printed = RunVerb<PrintVerb>(args);
      // A page the automatic rotation turns is said to be: a notice, not a fault.
      const bool turnedAutomatically =
          printed.err == "ocelctl print: the page is turned by a quarter by the automatic rotation, to save roll\n";
      if (printed.code != kExitOk || (!printed.err.empty() && !turnedAutomatically)) {
        std::string command = "ocelctl print";
        for (const std::string& arg : args) command += " \"" + arg + "\"";
        findings.Add(command + ": exit " + std::to_string(printed.code) + ", " +
                     printed.err.substr(0, printed.err.find('\n')));
        if (printed.code != kExitOk) return std::nullopt;
      }
    }
    return jobinputtest::ReadFile(Output());
  }

  void Check(const Row& row, const std::string& stream, Findings& findings) const {
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
    for (const std::string& fault : back.faults) findings.Add("stream: " + fault);
    const Paper* paper = FindPaper(row.paper);
    if (paper == nullptr) return findings.Add("no such paper in the table");
    const Paper* printedOn = row.fitTo.empty() ? paper : FindPaper(row.fitTo);
    if (printedOn == nullptr) return findings.Add("no such paper to fit to in the table");
    const int dpi = ExpectedResolution(row);
    // The page enlarged or reduced: by the percentage, or across and along onto the other paper.
    const double percent = row.scale.empty() ? 100 : std::strtod(row.scale.c_str(), nullptr);
    const double factorAcross = row.fitTo.empty() ? percent / 100 : printedOn->width / paper->width;
    const double factorAlong = row.fitTo.empty() ? percent / 100 : printedOn->length / paper->length;
    // Automatic rotation turns a portrait page no longer than the widest roll is wide by a quarter,
    // as 90 degrees do, across the roll to save its length.
    const bool turnedToSaveRoll = row.rotate == "auto" && !row.landscape && paper->length * factorAlong <= kWidestRoll;
    const std::string rotation = turnedToSaveRoll ? "90" : row.rotate;
    // A page turned by 90 or 270 degrees is fed with its length across.
    const bool quarterTurn = rotation == "90" || rotation == "270";
    // The paper as it is fed: across and along the feed, landscape turned, unless the landscape
    // page is wider than the printer's widest roll; the driver then turns the page's content
    // instead and feeds the paper lengthwise.
    const bool contentTurned = row.landscape && paper->length > kWidestRoll;
    const bool fedTurned = row.landscape && !contentTurned;
    const double pageAcross = (fedTurned ? paper->length : paper->width) * factorAcross;
    const double pageAlong = (fedTurned ? paper->width : paper->length) * factorAlong;
    const double across = quarterTurn ? pageAlong : pageAcross;
    const double along = quarterTurn ? pageAcross : pageAlong;

    // The job header.
    if (!back.jobStarted || !back.jobEnded) findings.Add("the job's start or end is missing");
    const Span width = InUnits(across, kDecipointsPerInch, dpi);
    const Span length = InUnits(along, kDecipointsPerInch, dpi);
    findings.ExpectWithin("PAPERWIDTH", width.low, width.high, Number(back.Setting("PAPERWIDTH")));
    findings.ExpectWithin("PAPERLENGTH", length.low, length.high, Number(back.Setting("PAPERLENGTH")));
    findings.ExpectWithin("RESOLUTION", dpi, dpi, Number(back.Setting("RESOLUTION")));
    findings.Expect<std::string>("RENDERMODE", RenderModeOf(row.color), back.Setting("RENDERMODE").value_or("nothing"));
    CheckLayoutSettings(row, back, findings);
    CheckMediumAndPrintMode(row, back, findings);
    const std::string language = row.language == Language::Qxgl2 ? "QXGL2" : "PCL3GUI";
    for (const std::string& entered : back.languages)
      findings.Expect<std::string>("language entered", language, entered);
    if (back.languages.empty()) findings.Add("no language entered");

    // Pages and copies: the printer's copy count, replots or repeated pages, as long as each copy
    // is printed once.
    findings.Expect<long>("sheets printed", long{row.copies} * kJobPages, back.Sheets());
    const size_t pages = back.pages.size();
    if (pages != size_t{kJobPages} && pages != size_t(kJobPages * row.copies)) {
      findings.Expect<size_t>("pages in the stream", kJobPages, pages);
    }
    if (back.pages.empty()) return;

    // The drawn page, in either mode: the printable area, the paper less the margins the header
    // announces, with the raster's origin at its corner.
    const streamread::PageReadBack& page = back.pages.front();
    auto margin = [&](const char* name) {
      return Number(back.Setting(name)).value_or(0) * kMicronsPerInch / kDecipointsPerInch;
    };
    const double drawnAcross = across - margin("LEFTMARGIN") - margin("RIGHTMARGIN");
    const double drawnAlong = along - margin("TOPMARGIN") - margin("BOTTOMMARGIN");
    // The page is drawn at the rendering resolution: its pixels, and the rounding to them, are
    // that many device pixels.
    const int rendering = row.renderingResolution != 0 ? row.renderingResolution : dpi;
    const LONG pagePixel = std::max(dpi / rendering, 1);
    if (row.language == Language::Qxgl2) {
      // Plotter units: the page's pixels plus one; the margins and the printable area are each
      // rounded to whole pixels, which moves the page's edge by up to three.
      const Span plotWidth = InUnits(drawnAcross, kPlotterUnitsPerInch, dpi);
      const Span plotLength = InUnits(drawnAlong, kPlotterUnitsPerInch, dpi);
      const long slack = std::lround(3 * kPlotterUnitsPerInch / rendering);
      findings.ExpectWithin("PS width (plotter units)", plotWidth.low, plotWidth.high + slack, page.plotWidth);
      findings.ExpectWithin("PS length (plotter units)", plotLength.low, plotLength.high + slack, page.plotLength);
      // RTL names no raster resolution of its own: the raster's pixels are the page's, which the
      // raster widths and the patches' places below check.
    } else {
      findings.ExpectWithin("ESC&u#D units per inch", dpi, dpi, page.unitsPerInch);
      findings.ExpectWithin("configured raster resolution", dpi, dpi, page.configuredResolution);
    }
    if (page.rasterWidths.empty()) findings.Add("no raster on the page");
    if (!row.objectMode) {
      // The bands leave at the rendering resolution.
      const Span pixelsAcross = InUnits(drawnAcross, rendering, rendering);
      for (const long rasterWidth : page.rasterWidths) {
        findings.ExpectWithin("raster width (pixels)", pixelsAcross.low, pixelsAcross.high + 1, rasterWidth);
      }
    }
    if (row.objectMode && page.vectorDrawings == 0) findings.Add("object mode: the rectangle is not a vector fill");
    if (!row.objectMode && page.vectorDrawings != 0) findings.Add("banded mode: vector drawing on the page");

    // The patches, in device pixels of the page as fed; the landscape page's top left corner is
    // the paper's bottom left when its content is turned.
    const LONG paperAlong = static_cast<LONG>(along * dpi / kMicronsPerInch);
    const LONG paperAcross = static_cast<LONG>(across * dpi / kMicronsPerInch);
    // A page fitted onto another paper is enlarged or reduced alike both ways until it fills the
    // printable area one way, and centred in it.
    const double fit = std::min(drawnAcross / pageAcross * factorAcross, drawnAlong / pageAlong * factorAlong);
    const double contentAcross = row.fitTo.empty() ? factorAcross : fit;
    const double contentAlong = row.fitTo.empty() ? factorAlong : fit;
    const auto centring = [&](double drawn, double paperSide) {
      return row.fitTo.empty() ? 0.0 : (drawn - paperSide * fit) / 2 * dpi / kMicronsPerInch;
    };
    const double centreAcross = centring(drawnAcross, pageAcross / factorAcross);
    const double centreAlong = centring(drawnAlong, pageAlong / factorAlong);
    // The print verb lays a page at its size at the printable area's corner, on the next whole
    // millimetre of the paper it is laid on (the margins taken back through the scale), in device
    // pixels; a job printed through the devmode alone draws it at the paper's corner.
    const bool laidByTheTool = row.language != Language::Pcl3Gui && row.modeChoice != ModeChoice::Devmode;
    const auto pageCorner = [&](const char* name, double factor) -> double {
      if (!laidByTheTool || !row.fitTo.empty() || factor <= 0) return 0;
      // Without margins (within half a millimetre) it lies at the paper's corner.
      const double onPaper = margin(name) / factor;
      return onPaper <= 500 ? 0 : std::ceil((onPaper + 250) / 1000) * 1000 * dpi / kMicronsPerInch;
    };
    const double cornerAcross = pageCorner("LEFTMARGIN", factorAcross);
    const double cornerAlong = pageCorner("TOPMARGIN", factorAlong);
    auto place = [&](LONG unscaledLeft, LONG unscaledTop, LONG unscaledRight, LONG unscaledBottom) {
      const auto x = [&](LONG value) {
        return static_cast<LONG>(std::lround((value + cornerAcross) * contentAcross + centreAcross));
      };
      const auto y = [&](LONG value) {
        return static_cast<LONG>(std::lround((value + cornerAlong) * contentAlong + centreAlong));
      };
      const LONG left = x(unscaledLeft), right = x(unscaledRight), top = y(unscaledTop), bottom = y(unscaledBottom);
      RECTL area =
          contentTurned ? RECTL{top, paperAlong - right, bottom, paperAlong - left} : RECTL{left, top, right, bottom};
      // The user's turn of the page: 90 degrees counter-clockwise puts its left edge at the bottom.
      if (rotation == "90") area = RECTL{top, paperAlong - right, bottom, paperAlong - left};
      if (rotation == "180")
        area = RECTL{paperAcross - right, paperAlong - bottom, paperAcross - left, paperAlong - top};
      if (rotation == "270") area = RECTL{paperAcross - bottom, left, paperAcross - top, right};
      // The fitted page lies in the printable area: the margins do not move it further.
      const auto shiftX = row.fitTo.empty() ? static_cast<LONG>(margin("LEFTMARGIN") * dpi / kMicronsPerInch) : 0;
      const auto shiftY = row.fitTo.empty() ? static_cast<LONG>(margin("TOPMARGIN") * dpi / kMicronsPerInch) : 0;
      return RECTL{area.left - shiftX, area.top - shiftY, area.right - shiftX, area.bottom - shiftY};
    };
    const RECTL red = place(dpi, dpi, 2 * dpi, dpi * 3 / 2);
    const RECTL blue = place(2 * dpi, dpi, dpi * 5 / 2, dpi * 3 / 2);
    // The frame's outer edges, on the raster when the page is drawn in bands.
    std::optional<RECTL> frame;
    if (row.frame && !row.objectMode) {
      const auto pixels = [&](double microns) {
        return static_cast<LONG>(std::lround(microns * dpi / kMicronsPerInch));
      };
      frame = place(pixels(kFrameInset), pixels(kFrameInset), pixels(paper->width - kFrameInset),
                    pixels(paper->length - kFrameInset));
    }
    // The object device places the picture within a few pixels, rounding the margins and the
    // printable area each to whole pixels; the bands within one, rounding the margin, and a fitted
    // page within the few its factor makes of the rounded printable area; each in the page's pixels.
    CheckPatches(row, page, red, blue, frame, (row.objectMode || !row.fitTo.empty() ? 3 : 1) * pagePixel, findings);
  }

  // What the job's header says of the layout settings the row chose.
  static void CheckLayoutSettings(const Row& row, const streamread::JobStreamReadBack& back, Findings& findings) {
    auto expectSetting = [&](const char* name, const std::string& expected) {
      findings.Expect<std::string>(name, expected, back.Setting(name).value_or("nothing"));
    };
    if (!row.cutter.empty()) expectSetting("CUTTER", row.cutter == "on" ? "ON" : "OFF");
    // The printer orders the pages of an object-mode job; a banded job's pages are ordered before
    // they reach the driver, and its header names no order.
    if (!row.pageOrder.empty()) {
      const char* order = row.pageOrder == "first" ? "DIRECT" : "REVERSE";
      expectSetting("PRINTINGORDER", row.objectMode ? order : "nothing");
    }
    // Automatic rotation as the user chose it: only --rotate auto asks for it.
    expectSetting("AUTOROTATE", row.rotate == "auto" ? "ON" : "OFF");
    // The job language's privacy level of each way of keeping the job; printed only by default.
    const std::map<std::string, std::string> privacyLevels = {
        {"", "DELETE"}, {"off", "DELETE"}, {"print-and-store", "PUBLIC"}, {"store-only", "PERSONAL"}, {"pin", "PIN"}};
    const auto level = privacyLevels.find(row.store);
    expectSetting("PRIVACYLEVEL", level != privacyLevels.end() ? level->second : "an unknown --store");
    expectSetting("PRIVACYPIN", row.pin.empty() ? "nothing" : row.pin);
    // Every job of the model carries the accounting block, the account id in it (empty without one).
    findings.Expect<std::string>("JobAcct8", row.account, back.JobAttribute("JobAcct8").value_or("nothing"));
    // The margin layout: an oversize paper's margins lie outside the page, which has none of its
    // own, as a borderless page has none; a borderless page names its method instead.
    const bool oversize = TwinOf(row.paper).has_value();
    expectSetting("MARGINLAYOUT", row.borderless ? "nothing" : oversize ? "OVERSIZE" : "STANDARD");
    if (row.borderless || oversize) {
      for (const char* margin : {"TOPMARGIN", "LEFTMARGIN", "RIGHTMARGIN", "BOTTOMMARGIN"}) expectSetting(margin, "0");
    }
  }

  // The medium and the print mode the job names: the id of the media type the row chose (the
  // model's default without a choice), and the print-mode switches the chosen quality and medium
  // select in the product data, which must make a print mode of the printer with the medium's
  // group and the quality's level.
  static void CheckMediumAndPrintMode(const Row& row, const streamread::JobStreamReadBack& back, Findings& findings) {
    const ProductData& data = ProductData::Sample();
    auto chosen = [&](DWORD featureId, const std::string& name) {
      return name.empty() ? data.DefaultOption(featureId) : data.OptionNamed(featureId, name);
    };
    const std::optional<long> medium = chosen(kFeatureMediaType, row.media);
    const std::optional<long> quality = chosen(kFeaturePrintQuality, row.quality);
    if (!medium || !quality) return findings.Add("the product data has no such media type or quality");
    const std::map<DWORD, long> choices = {{kFeatureMediaType, *medium}, {kFeaturePrintQuality, *quality}};
    // The printer knows the model's first medium by the number 0.
    const std::string mediaId = *medium == 1 ? "0" : std::to_string(*medium);
    findings.Expect<std::string>("MEDIAID", "\"" + mediaId + "\"", back.Setting("MEDIAID").value_or("nothing"));
    struct Switch {
      const char* setting;
      DWORD featureId;
    };
    constexpr Switch kSwitches[] = {{"MAXDETAIL", kFeatureMaximumDetail},
                                    {"ECONOMODE", kFeatureEconomode},
                                    {"EXTRAPASSES", kFeatureMorePasses},
                                    {"UNIDIRECTIONAL", kFeatureUnidirectionalPrinting}};
    std::vector<long> mode;
    for (const Switch& modeSwitch : kSwitches) {
      const long option = data.Follows(modeSwitch.featureId, choices).value_or(0);
      mode.push_back(option);
      std::string value = data.OptionName(modeSwitch.featureId, option);
      std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::toupper(c); });
      findings.Expect<std::string>(modeSwitch.setting, value, back.Setting(modeSwitch.setting).value_or("nothing"));
    }
    const long group = std::strtol(data.Category(kFeatureMediaType, *medium).c_str(), nullptr, 10);
    const long level = data.Follows(kFeaturePrintQualityLevel, choices).value_or(0);
    if (!data.HasPrintMode(group, level, mode[0], mode[1], mode[2], mode[3])) {
      findings.Add("no print mode of the printer for media group " + std::to_string(group) + " at level " +
                   std::to_string(level));
    }
  }

  // Which colours land where on the page's raster: the picture red, the rectangle blue (a vector
  // fill in object mode, not on the raster); greyscale and black and white print them as neutral
  // greys.
  static void CheckPatches(const Row& row, const streamread::PageReadBack& page, const RECTL& red, const RECTL& blue,
                           const std::optional<RECTL>& frame, LONG slack, Findings& findings) {
    // Colour rasters go in method 10 in both languages (the model's data chooses it for QX-GL/2's
    // RTL rows), which keeps seven bits of blue.
    const DWORD bits = 0xFFFFFE;
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> ink = streamread::ReadPageInk(page, bits, faults);
    for (const std::string& fault : faults) findings.Add(fault);
    auto near = [slack](const RECTL& a, const RECTL& b) {
      return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack &&
             std::abs(a.right - b.right) <= slack && std::abs(a.bottom - b.bottom) <= slack;
    };
    if (row.color != "Color") {
      // Each patch in a neutral ink of its own, where the patch is; black and white prints both
      // black, one ink over the two side by side.
      std::vector<RECTL> patches = {red};
      if (!row.objectMode) patches.push_back(blue);
      if (row.color == "Black and white" && patches.size() > 1) {
        patches = {RECTL{std::min(red.left, blue.left), std::min(red.top, blue.top), std::max(red.right, blue.right),
                         std::max(red.bottom, blue.bottom)}};
      }
      bool placed = ink.size() == patches.size();
      for (const auto& [colour, area] : ink) {
        const DWORD r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
        if (r != g || (g & bits) != b) findings.Add(row.color + ": a coloured ink: " + DescribeInk({{colour, area}}));
        placed = placed && std::any_of(patches.begin(), patches.end(),
                                       [&, at = area](const RECTL& patch) { return near(at, patch); });
      }
      if (!placed) {
        std::string places;
        for (const RECTL& patch : patches) places += (places.empty() ? "" : ", ") + Place(patch);
        findings.Add(row.color + ": ink on the raster: expected a neutral ink at each of " + places +
                     (slack ? " (within " + std::to_string(slack) + " pixels)" : "") + ", came out " +
                     DescribeInk(ink));
      }
      return;
    }
    std::map<DWORD, RECTL> expected = {{0xFF0000, red}};
    if (!row.objectMode) expected[0x0000FF & bits] = blue;
    if (frame) expected[0x00FF00] = *frame;
    bool matched = ink.size() == expected.size();
    for (const auto& [colour, area] : expected) {
      const auto found = ink.find(colour);
      matched = matched && found != ink.end() && near(found->second, area);
    }
    if (!matched) {
      findings.Add("ink on the raster: expected " + DescribeInk(expected) +
                   (slack ? " (within " + std::to_string(slack) + " pixels)" : "") + ", came out " + DescribeInk(ink));
    }
  }

  static std::string Place(const RECTL& area) {
    char text[64];
    std::snprintf(text, sizeof(text), "%d,%d-%d,%d", area.left, area.top, area.right, area.bottom);
    return text;
  }

  static std::string DescribeInk(const std::map<DWORD, RECTL>& ink) {
    std::string text;
    for (const auto& [colour, area] : ink) {
      char line[16];
      std::snprintf(line, sizeof(line), "#%06X at ", colour);
      text += (text.empty() ? "" : ", ") + std::string(line) + Place(area);
    }
    return text.empty() ? "none" : text;
  }

  std::string job;
  std::string framedJob;
};

// The rows cover the model's papers: those "ocelctl options" lists are the table's.
TEST_F(PrintRoadConformanceTest, ThePaperTableIsThePapersTheModelLists) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(listed.code, kExitOk) << listed.err;
  std::set<std::string> papers;
  std::istringstream lines(listed.out);
  bool inPaperSizes = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') {
      inPaperSizes = line == "Paper size";
    } else if (inPaperSizes && line.size() > 4) {
      papers.insert(line.substr(4));
    }
  }
  // Beside each paper of the table the model lists its oversize twin, unavailable until the
  // oversize paper kind is chosen.
  std::set<std::string> table;
  for (const Paper& paper : kPapers) {
    table.insert(paper.name);
    table.insert(kTwinPrefix + std::string(paper.name) + " (unavailable)");
  }
  EXPECT_EQ(papers, table);
}

// The rows cover the model's media types and print qualities: those "ocelctl options" lists,
// available with the model's settings or not, are the rows' choices.
TEST_F(PrintRoadConformanceTest, TheRowsChooseEveryMediaTypeAndQualityTheModelLists) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(listed.code, kExitOk) << listed.err;
  std::map<std::string, std::set<std::string>> offered;
  std::istringstream lines(listed.out);
  std::string feature;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') {
      feature = line;
    } else if (line.size() > 4) {
      // The option's name, without what the listing says beside it.
      const std::string option =
          line.substr(4, line.find(" -- ") == std::string::npos ? std::string::npos : line.find(" -- ") - 4);
      offered[feature].insert(option.substr(0, option.find(" (unavailable)")));
    }
  }
  std::map<std::string, std::set<std::string>> chosen;
  for (const Row& row : Rows()) {
    if (!row.media.empty()) chosen["Media type"].insert(row.media);
    if (!row.quality.empty()) chosen["Print quality"].insert(row.quality);
  }
  EXPECT_EQ(chosen["Media type"], offered["Media type"]);
  EXPECT_EQ(chosen["Print quality"], offered["Print quality"]);
}

// A rendering resolution below the resolution: every band leaves at the rendering resolution, as
// many pixels across as the printable area has at it (as many as the job rendered and printed at
// that resolution sends, exactly), and the printer enlarges it to the page: each block is scaled
// onto the printable width at the job's resolution, and the patches land where that job puts them,
// enlarged by the resolutions' ratio.
TEST_F(PrintRoadConformanceTest, ARenderingResolutionBelowTheResolutionSendsEveryBandAtIt) {
  const struct {
    int resolution;
    int rendering;
  } cases[] = {{600, 300}, {1200, 600}, {1200, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.resolution) + " dpi rendered at " + std::to_string(c.rendering) + " dpi");
    Findings findings;
    Row atRendering;
    atRendering.resolution = c.rendering;
    const std::optional<std::string> reference = PrintRow(atRendering, findings);
    Row row;
    row.resolution = c.resolution;
    row.renderingResolution = c.rendering;
    const std::optional<std::string> stream = PrintRow(row, findings);
    ASSERT_TRUE(reference && stream) << findings.Text();
    const streamread::JobStreamReadBack expected = streamread::ReadJobStream(*reference);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(*stream);
    ASSERT_EQ(back.faults, std::vector<std::string>());
    ASSERT_EQ(expected.pages.size(), 1u);
    ASSERT_EQ(back.pages.size(), 1u);
    EXPECT_EQ(back.Setting("RESOLUTION"), std::to_string(c.resolution));
    const streamread::PageReadBack& page = back.pages.front();
    ASSERT_FALSE(expected.pages.front().rasterWidths.empty());
    const long width = expected.pages.front().rasterWidths.front();
    const LONG ratio = c.resolution / c.rendering;
    EXPECT_EQ(page.rasterWidths, std::vector<long>(page.rasterWidths.size(), width));
    ASSERT_FALSE(page.rasterStarts.empty());
    for (const streamread::RasterStart& start : page.rasterStarts) {
      ASSERT_TRUE(start.destination.has_value()) << "a block sent unscaled";
      // The destination in decipoints rounds the width to a pixel.
      EXPECT_NEAR(start.destination->cx, width * ratio, 1);
    }
    // Colour rasters go in method 10, which keeps seven bits of blue.
    constexpr DWORD kBits = 0xFFFFFE;
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> unenlarged = streamread::ReadPageInk(expected.pages.front(), kBits, faults);
    const std::map<DWORD, RECTL> ink = streamread::ReadPageInk(page, kBits, faults);
    EXPECT_EQ(faults, std::vector<std::string>());
    ASSERT_EQ(ink.size(), unenlarged.size());
    for (const auto& [colour, area] : unenlarged) {
      const auto found = ink.find(colour);
      ASSERT_NE(found, ink.end());
      const RECTL enlarged{area.left * ratio, area.top * ratio, area.right * ratio, area.bottom * ratio};
      EXPECT_NEAR(found->second.left, enlarged.left, ratio);
      EXPECT_NEAR(found->second.top, enlarged.top, ratio);
      EXPECT_NEAR(found->second.right, enlarged.right, ratio);
      EXPECT_NEAR(found->second.bottom, enlarged.bottom, ratio);
    }
  }
}

// Rows that print wrong today, each kept in the table and expected to differ until its fault is
// mended. A listed row that starts to print as chosen fails the test, so that it leaves the list.
const std::set<std::string> kRowsWithKnownFaults = {};

// The rows in shards, each shard a test of its own.
constexpr int kRowShards = 8;

class PrintRoadConformanceRowsTest : public PrintRoadConformanceTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrintRoadConformanceRowsTest, EveryRowPrintsAsChosen) {
  const std::vector<Row> rows = verbtest::Shard(Rows(), GetParam(), kRowShards);
  std::vector<std::string> failed;
  for (const Row& row : rows) {
    Findings findings;
    const std::optional<std::string> stream = PrintRow(row, findings);
    if (stream) Check(row, *stream, findings);
    const bool knownFault = kRowsWithKnownFaults.count(Describe(row)) != 0;
    if (knownFault && findings.Empty()) {
      ADD_FAILURE() << Describe(row) << ": prints as chosen now; take it out of the rows with known faults";
      failed.push_back(Describe(row));
    } else if (!knownFault && !findings.Empty()) {
      ADD_FAILURE() << Describe(row) << ":" << findings.Text();
      failed.push_back(Describe(row));
    }
  }
  std::string summary;
  for (const std::string& name : failed) summary += "\n  " + name;
  EXPECT_TRUE(failed.empty()) << failed.size() << " of " << rows.size() << " rows differ:" << summary;
}

INSTANTIATE_TEST_SUITE_P(Shard, PrintRoadConformanceRowsTest, ::testing::Range(0, kRowShards));

// The drawing set: pages of mixed sizes, each with a square of its own colour 40 mm from its top
// left corner and a green one to its right, which show where each page lands, which way up and at
// what size. P1 is A4, P2 A3 across, P3 Letter.
constexpr char kDrawingSet[] =
    "page 210mm 297mm\nfill #FF0000 rect 40mm 40mm 20mm 20mm\nfill #00FF00 rect 80mm 40mm 10mm 10mm\n"
    "page 420mm 297mm\nfill #0000FF rect 40mm 40mm 20mm 20mm\nfill #00FF00 rect 80mm 40mm 10mm 10mm\n"
    "page 215.9mm 279.4mm\nfill #FF00FF rect 40mm 40mm 20mm 20mm\nfill #00FF00 rect 80mm 40mm 10mm 10mm\n";
constexpr DWORD kDrawingSetBits = 0xFFFFFE;
constexpr DWORD kDrawingSetP1 = 0xFF0000, kDrawingSetP2 = 0x0000FF & kDrawingSetBits,
                kDrawingSetP3 = 0xFF00FF & kDrawingSetBits;
constexpr DWORD kDrawingSetMark = 0x00FF00;
constexpr double kDrawingSetSquare = Mm(20);

// Which way a page's top lies on the printed raster: its own "right" (the mark beside the square)
// points right when it is upright, up when it is turned a quarter counter-clockwise.
enum class Facing { Right, Up, Left, Down };

// A page as it comes out: its square's colour, which way it faces, and its size against the page's
// own in percent, before the fit to a paper's printable area the job may add.
struct PrintedPage {
  DWORD colour;
  Facing facing;
  double percent;
};

struct DrawingSetRow {
  std::string name;
  std::vector<std::string> settings;  // "ocelctl print" settings beside the printer and the output
  std::vector<std::string> stored;    // "FEATURE=OPTION" stored in the preferences first
  // What the tool says and the job then prints: a refusal (exit 1, nothing printed) naming this, or
  // the pages one sheet after another, the copies included.
  std::string refusal;
  std::vector<PrintedPage> sheets;
  // The paper the job fits the document's paper to, whose printable area scales every page further.
  std::string fittedTo;
  std::string documentPaper;
  std::vector<std::string> said;  // lines the tool says on the error stream
};

std::vector<DrawingSetRow> DrawingSetRows() {
  // On A4: P2 is turned and reduced to fit the part of the paper that prints, the paper less the
  // printer's margins of 0.59 inch (15 mm), P3 (wider) reduced.
  constexpr double kPrintedA4Across = 210 - 2 * 0.59 * 25.4;  // millimetres
  const PrintedPage p1{kDrawingSetP1, Facing::Right, 100}, p2{kDrawingSetP2, Facing::Up, kPrintedA4Across / 297 * 100},
      p3{kDrawingSetP3, Facing::Right, kPrintedA4Across / 215.9 * 100};
  const std::string p2Said = "page 2 (420 x 297 mm) is turned and reduced to 61 % to fit the paper (210 x 297 mm)";
  const std::string p3Said = "page 3 (216 x 279 mm) is reduced to 83 % to fit the paper (210 x 297 mm)";
  // Where all of A4 prints (an oversize A4, its margins outside the paper; A4 fitted whole onto
  // another paper), onto all of it.
  const PrintedPage p2OnAllOfA4{kDrawingSetP2, Facing::Up, 70.7}, p3OnAllOfA4{kDrawingSetP3, Facing::Right, 97.3};
  const std::vector<std::string> saidOnAllOfA4 = {
      "page 2 (420 x 297 mm) is turned and reduced to 71 % to fit the paper (210 x 297 mm)",
      "page 3 (216 x 279 mm) is reduced to 97 % to fit the paper (210 x 297 mm)"};
  std::vector<DrawingSetRow> rows;
  for (const char* mode : {"raster", "vector"}) {
    rows.push_back({std::string("mixed sizes on A4, ") + mode,
                    {"--paper", "A4", "--mode", mode},
                    {},
                    "",
                    {p1, p2, p3},
                    "",
                    "",
                    {p2Said, p3Said}});
    rows.push_back({std::string("last page first, ") + mode,
                    {"--paper", "A4", "--page-order", "last", "--mode", mode},
                    {},
                    "",
                    {p3, p2, p1},
                    "",
                    "",
                    {p2Said, p3Said}});
    rows.push_back({std::string("two collated copies, first page first, ") + mode,
                    {"--paper", "A4", "--copies", "2", "--page-order", "first", "--mode", mode},
                    {"Collate=Collated"},
                    "",
                    {p1, p2, p3, p1, p2, p3},
                    "",
                    "",
                    {p2Said, p3Said}});
    // Uncollated copies print the last page first: the driver's constraints choose it.
    rows.push_back({std::string("two uncollated copies, ") + mode,
                    {"--paper", "A4", "--copies", "2", "--mode", mode},
                    {"Collate=Uncollated"},
                    "",
                    {p3, p3, p2, p2, p1, p1},
                    "",
                    "",
                    {p2Said, p3Said}});
  }
  // The collation's own page order is chosen as the collation or the copies change: the copies the
  // command sets come first, and a page order the command names stands over it.
  rows.push_back({"two uncollated copies, first page first",
                  {"--paper", "A4", "--copies", "2", "--page-order", "first"},
                  {"Collate=Uncollated"},
                  "",
                  {p1, p1, p2, p2, p3, p3},
                  "",
                  "",
                  {p2Said, p3Said}});
  // The count the preferences hold already is no change: their page order stands.
  rows.push_back({"two uncollated copies as stored, first page first as stored",
                  {"--paper", "A4", "--copies", "2"},
                  {"Copies=2", "Collate=Uncollated", "Page order=First page on top"},
                  "",
                  {p1, p1, p2, p2, p3, p3},
                  "",
                  "",
                  {p2Said, p3Said}});
  rows.push_back({"collated, last page first",
                  {"--paper", "A4", "--page-order", "last"},
                  {"Collate=Collated"},
                  "",
                  {p3, p2, p1},
                  "",
                  "",
                  {p2Said, p3Said}});
  // Fitted to A3 without a paper: each page fitted to A3 by itself (P2 turned onto it whole), A3
  // then into its printable area; the scale told is the page's as it prints.
  rows.push_back(
      {"fitted to A3 without a paper",
       {"--fit-to", "A3"},
       {},
       "",
       {{kDrawingSetP1, Facing::Right, 141.4}, {kDrawingSetP2, Facing::Up, 100}, {kDrawingSetP3, Facing::Right, 137.6}},
       "A3",
       "A3",
       {"page 1 (210 x 297 mm) is enlarged to 127 % to fit the paper (297 x 420 mm)",
        "page 2 (420 x 297 mm) is turned onto the paper (297 x 420 mm)",
        "page 3 (216 x 279 mm) is enlarged to 124 % to fit the paper (297 x 420 mm)"}});
  // Fitted to A3 from A4: the pages as they lie on all of A4, which prints whole, enlarged with it;
  // the scale told is the page's as it prints, A4's enlarging into A3's printable area included.
  rows.push_back({"fitted to A3 from A4",
                  {"--paper", "A4", "--fit-to", "A3"},
                  {},
                  "",
                  {p1, p2OnAllOfA4, p3OnAllOfA4},
                  "A3",
                  "A4",
                  {"page 2 (420 x 297 mm) is turned and reduced to 90 % to fit the paper (210 x 297 mm)",
                   "page 3 (216 x 279 mm) is enlarged to 124 % to fit the paper (210 x 297 mm)"}});
  // The automatic rotation lays the A3 paper across the roll: the upright pages turn with it, P2,
  // turned onto the paper, the other way, so that it comes out upright.
  rows.push_back(
      {"automatic rotation on A3",
       {"--paper", "A3", "--rotate", "auto"},
       {},
       "",
       {{kDrawingSetP1, Facing::Up, 100}, {kDrawingSetP2, Facing::Right, 100}, {kDrawingSetP3, Facing::Up, 100}},
       "",
       "",
       {"page 2 (420 x 297 mm) is turned onto the paper (297 x 420 mm), the other way from the automatic "
        "rotation, so that it comes out upright",
        "pages 1 and 3 are turned by a quarter by the automatic rotation, to save roll"}});
  // Fitted to A2 from A0 with the automatic rotation: the A2 paper printed on is what lies across.
  rows.push_back(
      {"fitted to A2 from A0, automatic rotation",
       {"--paper", "A0", "--fit-to", "A2", "--rotate", "auto"},
       {},
       "",
       {{kDrawingSetP1, Facing::Up, 100}, {kDrawingSetP2, Facing::Up, 100}, {kDrawingSetP3, Facing::Up, 100}},
       "A2",
       "A0",
       {"the pages are turned by a quarter by the automatic rotation, to save roll"}});
  // On an oversize paper the pages are laid on the paper's own size, which the header names and
  // which prints whole: P3, wider, is reduced to it.
  rows.push_back({"mixed sizes on an oversize A4",
                  {"--paper", "Oversize: A4"},
                  {"Oversize papers=On"},
                  "",
                  {p1, p2OnAllOfA4, p3OnAllOfA4},
                  "",
                  "",
                  saidOnAllOfA4});
  return rows;
}

Facing FacingOf(const RECTL& square, const RECTL& mark) {
  const double dx = (mark.left + mark.right - square.left - square.right) / 2.0;
  const double dy = (mark.top + mark.bottom - square.top - square.bottom) / 2.0;
  if (std::abs(dx) > std::abs(dy)) return dx > 0 ? Facing::Right : Facing::Left;
  return dy < 0 ? Facing::Up : Facing::Down;
}

const char* FacingName(Facing facing) {
  constexpr const char* kNames[] = {"right", "up", "left", "down"};
  return kNames[static_cast<int>(facing)];
}

std::vector<std::string> SaidLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The drawing set printed as each row chooses comes out page by page as chosen: in the order asked,
// each copy, each page the way up and at the size the tool says, and the tool says what it changed.
TEST_F(PrintRoadConformanceTest, TheDrawingSetPrintsPageByPageAsChosen) {
  const std::string drawingSet = Root() + "/drawing-set.txt";
  std::ofstream(drawingSet, std::ios::binary) << kDrawingSet;
  for (const DrawingSetRow& row : DrawingSetRows()) {
    SCOPED_TRACE(row.name);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
      RegDeleteValueW(RegistryKey(opened).get(), u"LX44");
    }
    for (const std::string& choice : row.stored) {
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", choice}).code, kExitOk) << choice;
    }
    std::remove(Output().c_str());
    std::vector<std::string> args = {drawingSet, "--printer", "LX44", "--resolution", "300", "--output", Output()};
    args.insert(args.end(), row.settings.begin(), row.settings.end());
    const Outcome printed = RunVerb<PrintVerb>(args);
    if (!row.refusal.empty()) {
      EXPECT_EQ(printed.code, kExitFailure);
      EXPECT_NE(printed.err.find(row.refusal), std::string::npos) << printed.err;
      EXPECT_FALSE(std::ifstream(Output()).good()) << "something was printed";
      continue;
    }
    ASSERT_EQ(printed.code, kExitOk) << printed.err;
    std::vector<std::string> said;
    for (const std::string& line : row.said) said.push_back("ocelctl print: " + line);
    EXPECT_EQ(SaidLines(printed.err), said);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(Output()));
    EXPECT_EQ(back.faults, std::vector<std::string>());
    const long dpi = Number(back.Setting("RESOLUTION")).value_or(0);
    ASSERT_GT(dpi, 0);
    // The sheets as they come out: the pages sent in the printing order the header names, each as
    // often as the printer makes it (one sheet after another uncollated, the set again collated).
    std::vector<const streamread::PageReadBack*> sent;
    for (const streamread::PageReadBack& page : back.pages) sent.push_back(&page);
    if (back.Setting("PRINTINGORDER") == "REVERSE") std::reverse(sent.begin(), sent.end());
    const long copies = Number(back.Setting("COPIES")).value_or(1);
    std::vector<const streamread::PageReadBack*> sheets;
    if (back.Setting("COLLATESCOPE") == "NONE") {
      for (const auto* page : sent) sheets.insert(sheets.end(), static_cast<size_t>(copies), page);
    } else {
      for (long copy = 0; copy < copies; ++copy) sheets.insert(sheets.end(), sent.begin(), sent.end());
    }
    ASSERT_EQ(sheets.size(), row.sheets.size());
    EXPECT_EQ(back.Sheets(), static_cast<long>(row.sheets.size()));
    // A fit to another paper scales the document's paper into that paper's printable area.
    double fit = 1;
    if (!row.fittedTo.empty()) {
      const Paper* target = FindPaper(row.fittedTo);
      const Paper* document = FindPaper(row.documentPaper);
      ASSERT_TRUE(target != nullptr && document != nullptr);
      auto margin = [&](const char* name) {
        return Number(back.Setting(name)).value_or(0) * kMicronsPerInch / kDecipointsPerInch;
      };
      fit = std::min((target->width - margin("LEFTMARGIN") - margin("RIGHTMARGIN")) / document->width,
                     (target->length - margin("TOPMARGIN") - margin("BOTTOMMARGIN")) / document->length);
    }
    for (size_t at = 0; at < sheets.size(); ++at) {
      SCOPED_TRACE("sheet " + std::to_string(at + 1));
      std::vector<std::string> faults;
      const std::map<DWORD, RECTL> ink = streamread::LaidPageInk(
          *sheets[at], dpi, SIZE{static_cast<LONG>(48 * dpi), static_cast<LONG>(48 * dpi)}, kDrawingSetBits, faults);
      EXPECT_EQ(faults, std::vector<std::string>());
      const PrintedPage& expected = row.sheets[at];
      const auto square = ink.find(expected.colour);
      const auto mark = ink.find(kDrawingSetMark);
      ASSERT_TRUE(square != ink.end() && mark != ink.end()) << "the page's square or mark is missing";
      EXPECT_EQ(ink.size(), 2u) << "another page's square";
      EXPECT_STREQ(FacingName(FacingOf(square->second, mark->second)), FacingName(expected.facing));
      const double side = kDrawingSetSquare * expected.percent / 100 * fit * dpi / kMicronsPerInch;
      EXPECT_NEAR(square->second.right - square->second.left, side, side * 0.01 + 3);
      EXPECT_NEAR(square->second.bottom - square->second.top, side, side * 0.01 + 3);
    }
  }
}

// A banner longer than a job's settings hold (3.2767 m) is refused in words in both modes, rather
// than printed cut to that length with its page shrunk: made by the tool, or on the print server.
TEST_F(PrintRoadConformanceTest, ABannerLongerThanTheSettingsHoldIsRefusedInBothModes) {
  const Outcome added = RunVerb<FormsVerb>({"add", "LX44", "Banner 10m", "914x10000mm"});
  EXPECT_EQ(added.code, kExitFailure);
  EXPECT_EQ(added.err,
            "ocelctl forms add: the paper Banner 10m is 10000.0 mm long; a job's settings hold a paper up to 3276.7 mm "
            "long, so it cannot be printed; form \"Banner 10m\" was not stored\n");
  // A print server's form is made without the tool.
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &printer, &defaults));
  FORM_INFO_1W form{};
  form.Flags = FORM_USER;
  form.pName = const_cast<LPWSTR>(u"Banner 10m");
  form.Size = {914000, 10000000};
  form.ImageableArea = {0, 0, 914000, 10000000};
  const BOOL made = AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form));
  ClosePrinter(printer);
  ASSERT_TRUE(made);
  for (const char* mode : {"raster", "vector"}) {
    SCOPED_TRACE(mode);
    std::remove(Output().c_str());
    const Outcome printed =
        RunVerb<PrintVerb>({job, "--printer", "LX44", "--paper", "Banner 10m", "--mode", mode, "--output", Output()});
    EXPECT_EQ(printed.code, kExitFailure);
    EXPECT_EQ(printed.err,
              "ocelctl print: the paper Banner 10m is 10000.0 mm long; a job's settings hold a paper up to 3276.7 mm "
              "long, so it cannot be printed\n");
    EXPECT_FALSE(std::ifstream(Output()).good());
  }
}

// Pictures print as viewers show them: 8 and 16 bits a sample alike, whatever the file says of its
// colours short of a gamma of its own, and partly transparent pixels blended with the white paper.
TEST_F(PrintRoadConformanceTest, PicturesPrintAsTheyAreShown) {
  const struct {
    const char* name;
    int depth;
    jobinputtest::PngColours colours;
    bool transparent;  // black in bands of alpha 0, 64, 128 and 192 instead of greys
  } rows[] = {
      {"8 bits", 8, jobinputtest::PngColours::Unsaid, false},
      {"16 bits", 16, jobinputtest::PngColours::Unsaid, false},
      {"8 bits with a profile", 8, jobinputtest::PngColours::Profile, false},
      {"16 bits with a profile", 16, jobinputtest::PngColours::Profile, false},
      {"16 bits, sRGB", 16, jobinputtest::PngColours::Srgb, false},
      {"8 bits, partly transparent", 8, jobinputtest::PngColours::Unsaid, true},
      {"16 bits, partly transparent", 16, jobinputtest::PngColours::Unsaid, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::uint16_t one = row.depth == 16 ? 257 : 1;
    std::vector<std::uint16_t> rgb, alpha;
    // Four bands side by side, 8 pixels each, 4 rows.
    const std::uint16_t greys[] = {255, 64, 128, 192}, alphas[] = {0, 64, 128, 192};
    for (int y = 0; y < 4; ++y) {
      for (int band = 0; band < 4; ++band) {
        for (int x = 0; x < 8; ++x) {
          const std::uint16_t grey = row.transparent ? 0 : static_cast<std::uint16_t>(greys[band] * one);
          rgb.insert(rgb.end(), {grey, grey, grey});
          if (row.transparent) alpha.push_back(static_cast<std::uint16_t>(alphas[band] * one));
        }
      }
    }
    const std::string picture = Root() + "/bands.png";
    jobinputtest::WriteFile(picture, jobinputtest::EncodePngOfDepth(32, 4, row.depth, rgb, alpha, row.colours));
    std::remove(Output().c_str());
    const Outcome printed = RunVerb<PrintVerb>(
        {picture, "--printer", "LX44", "--paper", "A4", "--resolution", "300", "--output", Output()});
    ASSERT_EQ(printed.code, kExitOk) << printed.err;
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(Output()));
    ASSERT_EQ(back.pages.size(), 1u);
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> ink = streamread::ReadPageInk(back.pages.front(), kDrawingSetBits, faults);
    EXPECT_EQ(faults, std::vector<std::string>());
    // The three inked bands, left to right: greys of 64, 128 and 192, or black over white at the
    // alphas: 191, 127 and 63.
    const std::vector<int> expected = row.transparent ? std::vector<int>{191, 127, 63} : std::vector<int>{64, 128, 192};
    std::vector<std::pair<LONG, int>> bands;
    for (const auto& [colour, area] : ink) {
      const int r = static_cast<int>(colour >> 16 & 0xFF), g = static_cast<int>(colour >> 8 & 0xFF);
      EXPECT_EQ(r, g) << "a coloured ink";
      bands.emplace_back(area.left, r);
    }
    std::sort(bands.begin(), bands.end());
    ASSERT_EQ(bands.size(), expected.size());
    for (size_t at = 0; at < bands.size(); ++at) EXPECT_NEAR(bands[at].second, expected[at], 1) << "band " << at;
  }
}

}  // namespace
