#include "tools/ocelctl/FormsVerb.h"

#include <winspool.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/printer/CPrinterService.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "uiplugin/forms/UserFormStore.h"

namespace {

// The printer, opened for this command with its data file (where its custom size limits are),
// both closed with it.
class OpenedPrinter {
 public:
  explicit OpenedPrinter(const std::string& name) {
    const std::u16string wide = Utf8ToWide(name);
    if (!OpenPrinterW(const_cast<LPWSTR>(wide.c_str()), &m_handle, nullptr)) {
      m_handle = nullptr;
      return;
    }
    CPrinterService service(m_handle);
    WCHAR dataFile[MAX_PATH] = {};
    if (service.Initialize() && service.DWGetZDFPath(dataFile) == 0) Database::GetInstance()->zorudb_open(dataFile);
  }
  ~OpenedPrinter() {
    if (m_handle != nullptr) ClosePrinter(m_handle);
    Database::RemoveAndCloseConnection();
  }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE get() const { return m_handle; }

 private:
  HANDLE m_handle = nullptr;
};

std::string Millimetres(LONG micrometres) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", micrometres / 1000.0);
  return text;
}

std::string SizeText(LONG width, LONG length) { return Millimetres(width) + " x " + Millimetres(length) + " mm"; }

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

}  // namespace

std::string FormsVerb::Usage() const {
  return "usage: ocelctl forms list PRINTER\n"
         "       ocelctl forms add PRINTER NAME SIZE [--borderless] [--server]\n"
         "       ocelctl forms delete PRINTER NAME [--server]\n\n"
         "list shows the user's own custom forms of the printer (name, size, the option id the driver\n"
         "reports them with) and the print server's added forms.\n"
         "add stores a custom form for the user: SIZE is WIDTHxLENGTH in micrometres, millimetres or\n"
         "inches (\"1100x3000mm\", \"36inx48in\"), upright (width not above length) and within the\n"
         "printer's custom size limits; a form of the same name is replaced. --borderless saves it\n"
         "with borderless printing on. --server adds it to the print server's forms instead, for\n"
         "every user and printer.\n"
         "delete removes the user's form (--server: the print server's form) of that name.\n";
}

std::optional<std::pair<LONG, LONG>> FormsVerb::ParseFormSize(const std::string& text) {
  const size_t cross = text.find('x');
  if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) return std::nullopt;
  std::string width = text.substr(0, cross);
  const std::string length = text.substr(cross + 1);
  // A unit after the length only counts for both sides.
  const size_t unitAt = length.find_first_not_of("0123456789.");
  if (unitAt != std::string::npos && width.find_first_not_of("0123456789.") == std::string::npos) {
    width += length.substr(unitAt);
  }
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
  if (printer.get() == nullptr) return report.Failure("printer \"" + printerName + "\" cannot be opened");
  out << "user forms:\n";
  for (const UserFormStore::Form& form : UserFormStore(printer.get()).Forms()) {
    out << "  " << WideToUtf8(form.name) << "  " << SizeText(form.width, form.length) << "  id " << form.optionId
        << (form.borderless ? "  borderless" : "") << "\n";
  }
  out << "server forms:\n";
  std::vector<BYTE> storage;
  for (const FORM_INFO_1W& form : ServerUserForms(printer.get(), storage)) {
    out << "  " << WideToUtf8(form.pName) << "  " << SizeText(form.Size.cx, form.Size.cy) << "\n";
  }
  return kExitOk;
}

int FormsVerb::Add(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const std::string& name = args.Operand(1);
  const auto size = ParseFormSize(args.Operand(2));
  if (!size) {
    return report.UsageError(
        CommandReport::BadValue("SIZE", args.Operand(2), "expected WIDTHxLENGTH, e.g. 1100x3000mm"));
  }
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  OpenedPrinter printer(printerName);
  if (printer.get() == nullptr) return report.Failure("printer \"" + printerName + "\" cannot be opened");
  const std::u16string wideName = Utf8ToWide(name);
  if (args.Has("--server")) {
    FORM_INFO_1W form{};
    form.Flags = FORM_USER;
    form.pName = const_cast<LPWSTR>(wideName.c_str());
    form.Size = {size->first, size->second};
    form.ImageableArea = {0, 0, size->first, size->second};
    if (!AddFormW(printer.get(), 1, reinterpret_cast<LPBYTE>(&form))) {
      const DWORD error = GetLastError();
      return report.Failure("the print server did not add form \"" + name + "\"" +
                            (error == ERROR_FILE_EXISTS     ? ": a form of that name exists"
                             : error == ERROR_ACCESS_DENIED ? ": only an administrator may add server forms"
                                                            : " (error " + std::to_string(error) + ")"));
    }
    out << "server form " << name << " added: " << SizeText(size->first, size->second) << "\n";
    return kExitOk;
  }
  UserFormStore store(printer.get());
  DWORD optionId = 0;
  switch (store.Add(wideName, size->first, size->second, args.Has("--borderless"), &optionId)) {
    case UserFormStore::Result::Added:
    case UserFormStore::Result::Replaced:
      out << "form " << name << " stored: " << SizeText(size->first, size->second) << ", id " << optionId << "\n";
      return kExitOk;
    case UserFormStore::Result::OutsideLimits: {
      LONG minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
      store.Limits(&minWidth, &minLength, &maxWidth, &maxLength);
      return report.Failure("form \"" + name + "\" of " + SizeText(size->first, size->second) +
                            " is not a custom size of the printer: the width must not exceed the length, widths " +
                            Millimetres(minWidth) + " to " + Millimetres(maxWidth) + " mm, lengths " +
                            Millimetres(minLength) + " to " + Millimetres(maxLength) + " mm");
    }
    case UserFormStore::Result::BadName:
      return report.UsageError(CommandReport::BadValue("NAME", name, "1 to 259 characters"));
    default:
      return report.Failure("form \"" + name + "\" could not be stored");
  }
}

int FormsVerb::Delete(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const std::string& name = args.Operand(1);
  if (const auto problem = PrinterCheck::Problem(printerName)) return report.Failure(*problem);
  OpenedPrinter printer(printerName);
  if (printer.get() == nullptr) return report.Failure("printer \"" + printerName + "\" cannot be opened");
  const std::u16string wideName = Utf8ToWide(name);
  if (args.Has("--server")) {
    if (!DeleteFormW(printer.get(), wideName.c_str())) {
      return report.Failure("the print server did not delete form \"" + name + "\" (error " +
                            std::to_string(GetLastError()) + ")");
    }
    out << "server form " << name << " deleted\n";
    return kExitOk;
  }
  switch (UserFormStore(printer.get()).Delete(wideName)) {
    case UserFormStore::Result::Deleted:
      out << "form " << name << " deleted\n";
      return kExitOk;
    case UserFormStore::Result::NotFound:
      return report.Failure("printer \"" + printerName + "\" has no form \"" + name + "\" of the user");
    default:
      return report.Failure("form \"" + name + "\" could not be deleted");
  }
}
