#include "tools/ocelctl/FormsVerb.h"

#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "tools/ocelctl/DataFileConnectionUse.h"
#include "tools/ocelctl/DriverMessages.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "common/identity/RegionalNumbers.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/forms/CDriverCustomPaperFeature.h"
#include "uiplugin/forms/UserFormStore.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr LONG kMicrometresPerTenth = 100;

// A side typed into the editor's box: hundredths of the unit, written as the region writes them,
// as the box shows it.
std::string TypedSize(LONG micrometres, bool inches) {
  return RegionalNumbers::Decimal(micrometres / (inches ? 25400.0 : 1000.0), 2);
}

// The tenths of a millimetre a job's settings hold of a form's side: the driver reports a form's
// size rounded up to them, so a side a micrometre longer than the limit is already too long.
DWORD JobTenths(LONG micrometres) {
  return static_cast<DWORD>((micrometres + kMicrometresPerTenth - 1) / kMicrometresPerTenth);
}

// The longer side of a form as a job's settings hold it once stored: through the editor as typed
// there, on the server as given.
DWORD StoredLengthTenths(std::pair<LONG, LONG> size, bool inches, bool throughEditor) {
  if (throughEditor) {
    using Editor = CDriverCustomPaperFeature;
    const DWORD unit = inches ? Editor::UnitInches : Editor::UnitMillimetres;
    for (LONG* side : {&size.first, &size.second}) {
      *side = Editor::ToMicrometres(Editor::ReadNumber(Utf8ToWide(TypedSize(*side, inches))).value_or(0), unit);
    }
  }
  return JobTenths(std::max(size.first, size.second));
}

// The printer, opened for this command, with its data file (where its custom size limits are)
// when asked; both closed with it.
class OpenedPrinter {
 public:
  explicit OpenedPrinter(const std::string& name, bool withDataFile = true) {
    const std::u16string wide = Utf8ToWide(name);
    if (!OpenPrinterW(const_cast<LPWSTR>(wide.c_str()), &m_handle, nullptr)) {
      m_handle = nullptr;
      return;
    }
    if (!withDataFile) return;
    CPrinterService service(m_handle);
    WCHAR dataFile[MAX_PATH] = {};
    if (service.Initialize() && service.DWGetZDFPath(dataFile) == 0) {
      m_dataFileUse.emplace();
      Database::GetInstance()->zorudb_open(dataFile);
    }
  }
  ~OpenedPrinter() {
    if (m_handle != nullptr) ClosePrinter(m_handle);
  }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE get() const { return m_handle; }

 private:
  HANDLE m_handle = nullptr;
  std::optional<DataFileConnectionUse> m_dataFileUse;
};

std::string MillimetresOfMicrometres(LONG micrometres) { return RegionalNumbers::Decimal(micrometres / 1000.0, 1); }

std::string SizeText(LONG width, LONG length) {
  return MillimetresOfMicrometres(width) + " x " + MillimetresOfMicrometres(length) + " mm";
}

// The server's forms that users and drivers added (not built in, not the printer's own).
std::vector<FORM_INFO_1W> ServerUserForms(HANDLE printer, std::vector<BYTE>& storage) {
  DWORD needed = 0;
  DWORD count = 0;
  EnumFormsW(printer, 1, nullptr, 0, &needed, &count);
  storage.assign(needed, 0);
  std::vector<FORM_INFO_1W> forms;
  if (needed == 0 || !EnumFormsW(printer, 1, storage.data(), needed, &needed, &count)) return forms;
  const auto* all = reinterpret_cast<const FORM_INFO_1W*>(storage.data());
  for (DWORD index = 0; index < count; ++index) {
    if ((all[index].Flags & (FORM_BUILTIN | FORM_PRINTER)) == 0) forms.push_back(all[index]);
  }
  return forms;
}

// The custom paper editor of the printer's model, used as a person uses it: the pop-up opened
// over the current paper, the unit chosen, the name, width and length typed (each box told of the
// typing and left), then a button pressed; its message boxes are answered as the person who typed
// the command would.
class CustomPaperEditor {
 public:
  using Editor = CDriverCustomPaperFeature;

  explicit CustomPaperEditor(PreferencesModel& model) : m_model(model) {}

  // Empty when the editor stands open, else the problem.
  std::string Open(const std::string& printerName) {
    if (!m_model.Snapshot()->IsFeaturePresent(Editor::NameBox)) {
      return ToolTexts::Text(ToolText::NoCustomPaperEditor, {printerName});
    }
    if (m_model.Escape(TARNU_FEATURE_PAPERSIZE, Editor::NameBox, escape::ESCAPE_FILL_CUSTOM_PAPER_EDITOR) !=
        ZORU_SUCCESS) {
      return ToolTexts::Text(ToolText::CustomPaperEditorNotFilled, {printerName});
    }
    return std::string();
  }
  void ChooseUnit(DWORD unit) {
    m_unit = unit;
    m_model.Choose(Editor::UnitFeature, unit);
  }
  bool TypeName(const std::u16string& name) { return Type(Editor::NameBox, name); }
  // A size in micrometres, typed in the unit as the box shows it.
  bool TypeSize(DWORD box, LONG micrometres) {
    if (!Type(box, Utf8ToWide(TypedSize(micrometres, m_unit == Editor::UnitInches)))) return false;
    m_model.LeaveBox(box);
    return true;
  }
  void CheckBorderless(bool on) { m_model.Choose(Editor::BorderlessBox, on ? Editor::BorderlessOn : 1); }
  // A button a person can press (shown and enabled) is pressed; false for any other.
  bool Press(DWORD button) {
    if (m_model.ControlState(button) < kEnabled) return false;
    m_model.Press(button);
    return true;
  }
  bool Enabled(DWORD control) { return m_model.ControlState(control) >= kEnabled; }
  // After a save the editor offers OK focused.
  bool Focused(DWORD control) { return m_model.ControlState(control) == kFocused; }

 private:
  static constexpr DWORD kEnabled = 3;
  static constexpr DWORD kFocused = 4;

  bool Type(DWORD box, const std::u16string& text) {
    if (!m_model.SetText(box, text)) return false;
    m_model.Press(box);
    return true;
  }

  PreferencesModel& m_model;
  DWORD m_unit = Editor::UnitMillimetres;
};

std::optional<UserFormStore::Form> StoredForm(HANDLE printer, const std::u16string& name) {
  for (const UserFormStore::Form& form : UserFormStore(printer).Forms()) {
    if (QXStr::QXWcsICmp(form.name.c_str(), name.c_str()) == 0) return form;
  }
  return std::nullopt;
}

// The editor turns a paper wider than long, then keeps each side within the printer's limits of a
// custom paper: a side it changed is named with those limits, on the error stream.
void SayWhatTheLimitsChanged(HANDLE printer, std::pair<LONG, LONG> asked, const UserFormStore::Form& stored,
                             const CommandReport& report) {
  if (asked.first > asked.second) std::swap(asked.first, asked.second);
  LONG minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
  UserFormStore(printer).Limits(&minWidth, &minLength, &maxWidth, &maxLength);
  const struct {
    ToolText side;
    ToolText sides;
    LONG asked;
    LONG stored;
    LONG least;
    LONG most;
  } sides[] = {{ToolText::SideWidth, ToolText::SideWidths, asked.first, stored.width, minWidth, maxWidth},
               {ToolText::SideLength, ToolText::SideLengths, asked.second, stored.length, minLength, maxLength}};
  for (const auto& side : sides) {
    // The editor's boxes hold hundredths of the unit (of an inch at most 127 micrometres off): a
    // change below that is the typing's, not the limits'.
    if (std::abs(side.asked - side.stored) <= 127) continue;
    report.Err() << report.Command() << ": "
                 << ToolTexts::Text(ToolText::SideOutsideLimits,
                                    {ToolTexts::Text(side.side), MillimetresOfMicrometres(side.asked),
                                     ToolTexts::Text(side.sides), MillimetresOfMicrometres(side.least),
                                     MillimetresOfMicrometres(side.most), MillimetresOfMicrometres(side.stored)})
                 << "\n";
  }
}

// Why the editor keeps Save disabled for a name: the name of one of the printer's own papers
// (standard or oversize), which a custom paper cannot take, or no name it takes at all.
std::string WhyNotSaved(PreferencesModel& model, const std::u16string& name) {
  const size_t first = name.find_first_not_of(u' ');
  const std::u16string trimmed =
      first == std::u16string::npos ? std::u16string() : name.substr(first, name.find_last_not_of(u' ') - first + 1);
  DWORD optionId = 0;
  DWORD category = 0;
  const bool found =
      !trimmed.empty() &&
      model.Snapshot()->GetOptionIDForOptionName(TARNU_FEATURE_PAPERSIZE, trimmed.c_str(), &optionId) == ZORU_SUCCESS &&
      model.Snapshot()->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category) == ZORU_SUCCESS;
  // Categories 2, 3, 6 and 7 are custom and server papers, which the editor saves over.
  if (found && category != 2 && category != 3 && category != 6 && category != 7) {
    return ToolTexts::Text(model.IsOversizePaper(optionId) ? ToolText::OversizePaperName : ToolText::OwnPaperName);
  }
  return ToolTexts::Text(ToolText::NameNeeded);
}

std::string FormNameRule() {
  return ToolTexts::Text(ToolText::FormNameRule, {std::to_string(CDriverCustomPaperFeature::MostNameChars)});
}

int AddThroughEditor(const std::string& printerName, const std::string& name, std::pair<LONG, LONG> size, bool inches,
                     bool borderless, const CommandReport& report, std::ostream& out) {
  const std::u16string wideName = Utf8ToWide(name);
  std::optional<UserFormStore::Form> unchanged;
  {
    PreferencesModel model(printerName);
    std::string problem = model.Open();
    CustomPaperEditor editor(model);
    if (problem.empty()) problem = editor.Open(printerName);
    if (!problem.empty()) return report.Failure(problem);
    editor.ChooseUnit(inches ? CDriverCustomPaperFeature::UnitInches : CDriverCustomPaperFeature::UnitMillimetres);
    if (!editor.TypeName(wideName) || !editor.TypeSize(CDriverCustomPaperFeature::WidthBox, size.first) ||
        !editor.TypeSize(CDriverCustomPaperFeature::LengthBox, size.second)) {
      return report.UsageError(CommandReport::BadValue("NAME", name, FormNameRule()));
    }
    editor.CheckBorderless(borderless);
    if (!editor.Enabled(CDriverCustomPaperFeature::SaveButton) &&
        editor.Enabled(CDriverCustomPaperFeature::DeleteButton)) {
      // The editor names the paper unchanged: it is stored as asked already.
      OpenedPrinter printer(printerName, false);
      unchanged = StoredForm(printer.get(), wideName);
    } else if (!editor.Press(CDriverCustomPaperFeature::SaveButton)) {
      return report.Failure(ToolTexts::Text(ToolText::EditorDoesNotSave, {name, WhyNotSaved(model, wideName)}));
    } else if (!editor.Focused(CDriverCustomPaperFeature::OkButton)) {
      return report.Failure(ToolTexts::Text(ToolText::FormNotSaved, {name}));
    }
  }
  // With the data file, where the printer's limits are.
  OpenedPrinter printer(printerName);
  const std::optional<UserFormStore::Form> stored = unchanged ? unchanged : StoredForm(printer.get(), wideName);
  if (!stored) return report.Failure(ToolTexts::Text(ToolText::FormNotSaved, {name}));
  SayWhatTheLimitsChanged(printer.get(), size, *stored, report);
  out << ToolTexts::Text(
             stored->borderless ? ToolText::FormStoredBorderless : ToolText::FormStored,
             {WideToUtf8(stored->name), SizeText(stored->width, stored->length), std::to_string(stored->optionId)})
      << "\n";
  return kExitOk;
}

int DeleteThroughEditor(const std::string& printerName, const std::string& name, const CommandReport& report,
                        std::ostream& out) {
  const std::u16string wideName = Utf8ToWide(name);
  PreferencesModel model(printerName);
  std::string problem = model.Open();
  CustomPaperEditor editor(model);
  if (problem.empty()) problem = editor.Open(printerName);
  if (!problem.empty()) return report.Failure(problem);
  std::optional<UserFormStore::Form> stored;
  {
    OpenedPrinter printer(printerName, false);
    stored = StoredForm(printer.get(), wideName);
  }
  // The paper named with its own size, as the editor shows a paper of the user's.
  const DriverMessages::CommandConfirms confirmed;
  editor.ChooseUnit(CDriverCustomPaperFeature::UnitMillimetres);
  if (!stored) return report.Failure(ToolTexts::Text(ToolText::NoUserForm, {printerName, name}));
  if (!editor.TypeName(wideName) || !editor.TypeSize(CDriverCustomPaperFeature::WidthBox, stored->width) ||
      !editor.TypeSize(CDriverCustomPaperFeature::LengthBox, stored->length) ||
      !editor.Press(CDriverCustomPaperFeature::DeleteButton)) {
    return report.Failure(ToolTexts::Text(ToolText::FormNotDeleted, {name}));
  }
  DWORD left = 0;
  if (model.Snapshot()->GetOptionIDForOptionName(TARNU_FEATURE_PAPERSIZE, wideName.c_str(), &left) == ZORU_SUCCESS) {
    return report.Failure(ToolTexts::Text(ToolText::FormNotDeleted, {name}));
  }
  out << ToolTexts::Text(ToolText::FormDeleted, {WideToUtf8(stored->name)}) << "\n";
  return kExitOk;
}
}  // namespace

std::string FormsVerb::Usage() const {
  return "usage: ocelctl forms list PRINTER\n"
         "       ocelctl forms add PRINTER NAME SIZE [--borderless] [--server]\n"
         "       ocelctl forms delete PRINTER NAME [--server]\n\n"
         "list shows the user's own custom forms of the printer (name, size, the option id the driver\n"
         "reports them with) and the print server's added forms.\n"
         "add stores a custom form for the user through the driver's custom paper editor, as a person\n"
         "types it there: SIZE is WIDTHxLENGTH with a unit, mm, in or um (\"1100x3000mm\", \"36inx48in\"),\n"
         "typed in inches when SIZE names them, else in millimetres. In a region that writes a decimal\n"
         "comma SIZE takes one (\"914,4x3000mm\"), and a lone point followed by exactly three digits\n"
         "(\"1.100\": 1100 there, 1.1 elsewhere) is refused as ambiguous. NAME has at most " +
         std::to_string(CDriverCustomPaperFeature::MostNameChars) +
         " characters (an emoji counts as two).\n"
         "The editor swaps a width above the\n"
         "length (after asking), then keeps each side within the printer's custom size limits (a side it\n"
         "changed is named on the error stream; a paper longer than a job's settings hold, 3276.7 mm, is\n"
         "refused, as it could not be printed at its length),\n"
         "replaces the user's form of the same name (after asking) and refuses the name of a print\n"
         "server's form, of an oversize paper, and its own default name; what it says is written to\n"
         "the error stream, and the size it stored to the output. --borderless saves the form with\n"
         "borderless printing on. --server adds it to the print server's forms instead, for every\n"
         "user and printer, as given.\n"
         "delete removes the user's form of that name through the editor (--server: the print server's\n"
         "form).\n";
}

std::optional<std::pair<LONG, LONG>> FormsVerb::ParseFormSize(const std::string& typed) {
  // Typed as the user's region writes numbers: "914,4x3000mm" in Germany.
  const std::string text = RegionalNumbers::Read(typed);
  const size_t cross = text.find('x');
  if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) return std::nullopt;
  std::string width = text.substr(0, cross);
  const std::string length = text.substr(cross + 1);
  // A unit after the length only counts for both sides. A size without a unit is refused: bare
  // numbers read as micrometres would store a paper a thousand times smaller than meant.
  const size_t unitAt = length.find_first_not_of("0123456789.");
  if (unitAt == std::string::npos) return std::nullopt;
  if (width.find_first_not_of("0123456789.") == std::string::npos) width += length.substr(unitAt);
  const std::optional<DWORD> w = MediaVerb::ParseSize(width);
  const std::optional<DWORD> l = MediaVerb::ParseSize(length);
  if (!w || !l || *w == 0 || *l == 0 || *w > 0x7FFFFFFF || *l > 0x7FFFFFFF) return std::nullopt;
  return std::make_pair(static_cast<LONG>(*w), static_cast<LONG>(*l));
}

std::vector<Verb::Action> FormsVerb::Actions() {
  return {{"list", {"PRINTER"}, {}, Calls(&FormsVerb::List)},
          {"add", {"PRINTER", "NAME", "SIZE"}, {{"--borderless", false}, {"--server", false}}, Calls(&FormsVerb::Add)},
          {"delete", {"PRINTER", "NAME"}, {{"--server", false}}, Calls(&FormsVerb::Delete)}};
}

int FormsVerb::List(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  OpenedPrinter printer(printerName);
  if (printer.get() == nullptr) return report.Failure(ToolTexts::Text(ToolText::PrinterCannotBeOpened, {printerName}));
  out << ToolTexts::Text(ToolText::UserForms) << "\n";
  for (const UserFormStore::Form& form : UserFormStore(printer.get()).Forms()) {
    out << "  " << WideToUtf8(form.name) << "  " << SizeText(form.width, form.length) << "  "
        << ToolTexts::Text(ToolText::ListedId, {std::to_string(form.optionId)})
        << (form.borderless ? "  " + ToolTexts::Text(ToolText::ListedBorderless) : "") << "\n";
  }
  out << ToolTexts::Text(ToolText::ServerForms) << "\n";
  std::vector<BYTE> storage;
  for (const FORM_INFO_1W& form : ServerUserForms(printer.get(), storage)) {
    out << "  " << WideToUtf8(form.pName) << "  " << SizeText(form.Size.cx, form.Size.cy) << "\n";
  }
  return kExitOk;
}

int FormsVerb::Add(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const std::string& name = args.Operand(1);
  if (const std::string ambiguous = CommandReport::AmbiguousNumber(args.Operand(2)); !ambiguous.empty()) {
    return report.UsageError(CommandReport::BadValue("SIZE", args.Operand(2), ambiguous));
  }
  const auto size = ParseFormSize(args.Operand(2));
  if (!size) {
    return report.UsageError(
        CommandReport::BadValue("SIZE", args.Operand(2), ToolTexts::Text(ToolText::FormSizeExpected, {"1100x3000mm"})));
  }
  // The driver keeps no longer name of a paper, the server's forms' included (its settings carry
  // the paper's name beside the account id).
  if (Utf8ToWide(name).size() > CDriverCustomPaperFeature::MostNameChars) {
    return report.UsageError(CommandReport::BadValue("NAME", name, FormNameRule()));
  }
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  // A form no job can print at its length is not made: measured as the form will be stored.
  const bool inches = args.Operand(2).find("in") != std::string::npos;
  const std::string tooLong = OptionsVerb::PaperTooLong(name, StoredLengthTenths(*size, inches, !args.Has("--server")));
  if (!tooLong.empty()) return report.Failure(ToolTexts::Text(ToolText::FormNotStored, {tooLong, name}));
  if (args.Has("--server") && CommandReport::MayNotAdminister())
    return report.Failure(CommandReport::OnlyAnAdministrator(ToolText::AddsServerForm));
  if (args.Has("--server")) {
    OpenedPrinter printer(printerName);
    if (printer.get() == nullptr)
      return report.Failure(ToolTexts::Text(ToolText::PrinterCannotBeOpened, {printerName}));
    const std::u16string wideName = Utf8ToWide(name);
    FORM_INFO_1W form{};
    form.Flags = FORM_USER;
    form.pName = const_cast<LPWSTR>(wideName.c_str());
    form.Size = {size->first, size->second};
    form.ImageableArea = {0, 0, size->first, size->second};
    if (!AddFormW(printer.get(), 1, reinterpret_cast<LPBYTE>(&form))) {
      const DWORD error = GetLastError();
      const std::string why = error == ERROR_FILE_EXISTS ? ToolTexts::Text(ToolText::FormNameExists)
                              : error == ERROR_ACCESS_DENIED
                                  ? ": " + CommandReport::OnlyAnAdministrator(ToolText::AddsServerForm)
                                  : ToolTexts::Text(ToolText::ErrorInParentheses, {std::to_string(error)});
      return report.Failure(ToolTexts::Text(ToolText::ServerDidNotAdd, {name, why}));
    }
    out << ToolTexts::Text(ToolText::ServerFormAdded, {name, SizeText(size->first, size->second)}) << "\n";
    return kExitOk;
  }
  return AddThroughEditor(printerName, name, *size, inches, args.Has("--borderless"), report, out);
}

int FormsVerb::Delete(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const std::string& name = args.Operand(1);
  // The driver keeps no longer name of a paper, the server's forms' included (its settings carry
  // the paper's name beside the account id).
  if (Utf8ToWide(name).size() > CDriverCustomPaperFeature::MostNameChars) {
    return report.UsageError(CommandReport::BadValue("NAME", name, FormNameRule()));
  }
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  if (args.Has("--server") && CommandReport::MayNotAdminister())
    return report.Failure(CommandReport::OnlyAnAdministrator(ToolText::DeletesServerForm));
  if (args.Has("--server")) {
    OpenedPrinter printer(printerName, false);
    if (printer.get() == nullptr)
      return report.Failure(ToolTexts::Text(ToolText::PrinterCannotBeOpened, {printerName}));
    const std::u16string wideName = Utf8ToWide(name);
    if (!DeleteFormW(printer.get(), wideName.c_str())) {
      return report.Failure(ToolTexts::Text(ToolText::ServerDidNotDelete, {name, std::to_string(GetLastError())}));
    }
    out << ToolTexts::Text(ToolText::ServerFormDeleted, {name}) << "\n";
    return kExitOk;
  }
  return DeleteThroughEditor(printerName, name, report, out);
}
