// What "ocelctl ticket" and "ocelctl capabilities" share: one printer's driver UI with the core
// driver's PrintTicket side, the user's printing preferences (as "ocelctl options" keeps them) and
// documents read from and written as text.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "msxml6.h"
#include "standin/UnidrvTicketProvider.h"
#include "standin/UnidrvUI.h"

class PrinterTickets {
 public:
  // The largest ticket file read.
  static constexpr size_t MaxTicketBytes = 4u << 20;

  explicit PrinterTickets(const std::string& printerName);
  ~PrinterTickets();
  PrinterTickets(const PrinterTickets&) = delete;
  PrinterTickets& operator=(const PrinterTickets&) = delete;

  // Empty when the printer opens and its driver's PrintTicket side stands, else the problem.
  std::string Open();
  standin::UnidrvTicketProvider& Provider() { return *m_provider; }
  standin::UnidrvUI& Driver() { return *m_driver; }

  // The user's stored preferences when they are a whole devmode of this driver with a sound
  // block, else the driver's default devmode; empty when that cannot be made.
  std::vector<BYTE> Preferences() const;
  bool StorePreferences(const std::vector<BYTE>& devmode) const;

  // A new document; null when none can be made.
  static OwnedInterface<IXMLDOMDocument2> NewDocument();
  // The document as UTF-8 text with an XML declaration and a final line break; nullopt when the
  // document cannot be written out (out of memory, say).
  static std::optional<std::string> Text(IXMLDOMDocument2* document);
  // Loads a UTF-8 file (an optional byte-order mark) into a new document; empty when it loads,
  // else the problem.
  static std::string Load(const std::string& path, OwnedInterface<IXMLDOMDocument2>& document);
  // The same for a file's bytes already read; the problem names the file by its path.
  static std::string LoadText(std::string text, const std::string& path, OwnedInterface<IXMLDOMDocument2>& document);

 private:
  static std::string ParseProblem(IXMLDOMDocument2* document);

  std::u16string m_name;
  bool m_comStarted = false;
  std::unique_ptr<standin::UnidrvUI> m_driver;
  std::unique_ptr<standin::UnidrvTicketProvider> m_provider;
};
