// The imageable size and area of the page, kept in a PrintTicket as a property tree in the driver's
// private namespace.
#pragma once

#include "uiplugin/printschema/CPTHandler.h"

// All in micrometres.
struct PageImageableData {
  LONG imageableSizeWidth = 0;
  LONG imageableSizeHeight = 0;
  LONG originWidth = 0;
  LONG originHeight = 0;
  LONG extentWidth = 0;
  LONG extentHeight = 0;
};

class CPageImageablePTHandler : public CPTHandler {
 public:
  using CPTHandler::CPTHandler;

  HRESULT GetData(PageImageableData* data);
  HRESULT SetData(PageImageableData* data);

 private:
  // A private-namespace Property holding an integer Value.
  HRESULT AppendIntegerProperty(IXMLDOMElement* parent, const char16_t* localName, LONG value);
};
