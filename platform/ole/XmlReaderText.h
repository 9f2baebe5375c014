// The ids of the XML reader's own texts (xmlreader.rsc, compiled into the library): why a text is
// not taken as a document.
#pragma once

enum class XmlReaderText : unsigned {
  DocumentTypeNotAllowed = 3200,
  NotWellFormed = 3201,
  TooManyAttributes = 3202,
  NoMemoryLeft = 3203,
  NoRootElement = 3204,
};
