// Test control of the core driver's UI library (unidrvui.dll): the journal of the calls that reached
// its entry points, and faults a test can arm. Not a platform API.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One call of an entry point: its name ("DrvDocumentPropertySheets", or for the PrintTicket
// provider "IPrintTicketProvider::BindPrinter" and so on) and its arguments as numbers (pointers
// by address), in the order of the signature.
struct UnidrvUICall {
  std::string entry;
  std::vector<uintptr_t> arguments;
  bool operator==(const UnidrvUICall&) const = default;
};

// The calls recorded since the last take, oldest first.
std::vector<UnidrvUICall> TakeUnidrvUICalls();

// The next call of the entry is recorded and then throws, as a fault inside the core driver would.
void ThrowInNextUnidrvUICall(const std::string& entry);
// The next call of the entry is recorded and answers this value without doing anything else.
void AnswerNextUnidrvUICall(const std::string& entry, uintptr_t result);
// Drops every armed fault and answer.
void ResetUnidrvUIFaults();

// Whether DllGetClassObject gives the PrintTicket provider's class factory (default: yes).
void SetUnidrvUITicketProviderOffered(bool offered);
// PrintTicket provider objects of the library alive now.
LONG LiveUnidrvUITicketProviders();

}  // namespace standin
