// The imageable size and area of the page, kept in a PrintTicket as a property tree in the driver's
// private namespace.
#pragma once

#include "uiplugin/model/PageImageableData.h"
#include "uiplugin/printschema/CPTHandler.h"

class CPageImageablePTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  [[nodiscard]] HRESULT GetData(PageImageableData* data);
  [[nodiscard]] HRESULT SetData(PageImageableData* data);

 private:
  // A private-namespace Property holding an integer Value.
  [[nodiscard]] HRESULT AppendIntegerProperty(IXMLDOMElement* parent, const char16_t* localName, LONG value);
};
