// The private devmode block inside PrintTickets: carried as a base64 parameter of the driver's
// private namespace and declared in PrintCapabilities. Before the feature objects write theirs, it
// removes every feature of the private and "bpe" namespaces, so no stale private content survives
// a conversion.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "msxml6.h"

class CZoruPTPCAccess {
 public:
  // The local name of the parameter; it lives in the driver's private namespace.
  static constexpr WCHAR ParameterName[] = u"PageQXPrivateDevmodeSnapshot";
  // The prefix the parameter gets when the document does not declare the private namespace yet.
  static constexpr WCHAR DefaultPrivatePrefix[] = u"ns0000";

  CZoruPTPCAccess();
  ~CZoruPTPCAccess();
  CZoruPTPCAccess(const CZoruPTPCAccess&) = delete;
  CZoruPTPCAccess& operator=(const CZoruPTPCAccess&) = delete;

  // Writes the private block (which must be a whole block) into the PrintTicket's parameter,
  // replacing an earlier copy; the stored job's PIN is left out of it (the block carries an empty
  // one). Throws VOZException for a document the handlers cannot use.
  [[nodiscard]] HRESULT ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                    PVOID pPrivateDevmode, IXMLDOMDocument2* pPrintTicket);
  // Overwrites the private block with the one the PrintTicket carries: S_FALSE (block untouched)
  // when the ticket has none; a value that is not a whole, valid block is refused with
  // E_INVALIDARG and leaves the block untouched. A ticket's block that stores the job under a PIN
  // and gives none keeps the PIN of the block it replaces.
  [[nodiscard]] HRESULT ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode, PDEVMODEW pDevmode,
                                                    ULONG cbDrvPrivateSize, PVOID pPrivateDevmode);
  // Removes the private and "bpe" features and declares the parameter (once).
  [[nodiscard]] HRESULT CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities);
};
