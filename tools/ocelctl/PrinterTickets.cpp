/*
 * Ties one printer's driver UI to its PrintTicket provider and moves ticket documents between
 * UTF-8 text and MSXML. Open has to succeed before Provider, Driver or Preferences is used, since
 * these dereference pointers that Open fills. Load reads a file in chunks and hands the bytes to
 * LoadText, which checks and parses them. Open, Load and LoadText all report a problem as message
 * text and success as an empty string.
 */
#include "tools/ocelctl/PrinterTickets.h"

#include <objbase.h>
#include <oleauto.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "common/ownership/OwnedBstr.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

PrinterTickets::PrinterTickets(const std::string& printerName) : m_name(Utf8ToWide(printerName)) {}

PrinterTickets::~PrinterTickets() {
  // The provider was opened on the driver, so it goes first, and both go before COM is closed on
  // this thread.
  m_provider.reset();
  m_driver.reset();
  if (m_comStarted) CoUninitialize();
}

std::string PrinterTickets::Open() {
  if (const auto missing = PrinterCheck::Problem(WideToUtf8(m_name))) return *missing;
  // S_FALSE, for a thread that already has COM, counts as started too and needs its own
  // CoUninitialize. A failure such as RPC_E_CHANGED_MODE must not be balanced by one, and Open
  // carries on after it.
  m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  m_driver = standin::UnidrvUI::Open(m_name);
  if (m_driver == nullptr) return ToolTexts::Text(ToolText::DriverNotLoaded, {WideToUtf8(m_name)});
  m_provider = standin::UnidrvTicketProvider::Open(*m_driver);
  if (m_provider == nullptr) {
    return ToolTexts::Text(ToolText::TicketProviderNotSetUp, {WideToUtf8(m_name)});
  }
  if (m_provider->PluginProvider() == nullptr) {
    return ToolTexts::Text(ToolText::NoTicketProvider, {WideToUtf8(m_name)});
  }
  return std::string();
}

std::vector<BYTE> PrinterTickets::Preferences() const {
  std::vector<BYTE> stored = OptionsVerb::StoredPreferences(WideToUtf8(m_name), m_driver->DevmodeSize());
  return stored.empty() ? m_driver->DefaultDevmode() : stored;
}

bool PrinterTickets::StorePreferences(const std::vector<BYTE>& devmode) const {
  return OptionsVerb::StorePreferences(WideToUtf8(m_name), devmode);
}

OwnedInterface<IXMLDOMDocument2> PrinterTickets::NewDocument() {
  return OwnedInterface<IXMLDOMDocument2>(standin::UnidrvTicketProvider::NewDocument());
}

std::optional<std::string> PrinterTickets::Text(IXMLDOMDocument2* document) {
  BSTR xml = nullptr;
  if (document == nullptr || document->get_xml(&xml) != S_OK) return std::nullopt;
  OwnedBstr owned(xml);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + WideToUtf8(BstrText(owned.get())) + "\n";
}

// ": line N: why" from the document's parse error; empty when it says nothing.
std::string PrinterTickets::ParseProblem(IXMLDOMDocument2* document) {
  IXMLDOMParseError* error = nullptr;
  if (document->get_parseError(&error) != S_OK || error == nullptr) return std::string();
  OwnedInterface<IXMLDOMParseError> owned(error);
  BSTR reason = nullptr;
  LONG line = 0;
  if (error->get_reason(&reason) != S_OK) return std::string();
  OwnedBstr text(reason);
  const std::string why = WideToUtf8(BstrText(text.get()));
  if (why.empty()) return std::string();
  // A line of 3 and a reason R give the AtLine text for 3 followed by ": R"; a line of 0 is left
  // out, which gives ": R" alone.
  return (error->get_line(&line) == S_OK && line > 0 ? ToolTexts::Text(ToolText::AtLine, {std::to_string(line)})
                                                     : std::string()) +
         ": " + why;
}

std::string PrinterTickets::Load(const std::string& path, OwnedInterface<IXMLDOMDocument2>& document) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return ToolTexts::Text(ToolText::FileNotReadQuoted, {path});
  std::string text;
  char chunk[65536];
  // The last, short read fails the stream but still delivers bytes, so gcount lets them in; the
  // pass after it reads nothing and ends the loop.
  while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(file.gcount()));
    // Checked after each chunk, so no more than one chunk is held beyond the limit; a file of
    // exactly 4194304 bytes still passes.
    if (text.size() > MaxTicketBytes)
      return ToolTexts::Text(ToolText::FileLargerThan, {path, std::to_string(MaxTicketBytes)});
  }
  return LoadText(std::move(text), path, document);
}

std::string PrinterTickets::LoadText(std::string text, const std::string& path,
                                     OwnedInterface<IXMLDOMDocument2>& document) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  // A name with a byte that is no UTF-8 would reach the driver as another name.
  if (!text.empty() &&
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) == 0) {
    return ToolTexts::Text(ToolText::FileNotUtf8, {path});
  }
  document = NewDocument();
  if (!document) return ToolTexts::Text(ToolText::NoXmlDocument);
  OwnedBstr xml = MakeBstr(Utf8ToWide(text));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // MSXML answers malformed text with S_FALSE and a false flag, so both are checked; ParseProblem
  // then reads the reason from the same document.
  if (document.get()->loadXML(xml.get(), &loaded) != S_OK || loaded != VARIANT_TRUE) {
    return ToolTexts::Text(ToolText::NotWellFormedXml, {path, ParseProblem(document.get())});
  }
  return std::string();
}
