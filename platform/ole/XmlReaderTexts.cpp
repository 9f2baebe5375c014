/*
 * Forwards the id and arguments to a shared lookup, along with an address inside this library's
 * code.
 */
#include "XmlReaderTexts.h"

#include "standin/ModuleTexts.h"

std::string XmlReaderTexts::Text(XmlReaderText id, std::initializer_list<std::string_view> arguments) {
  return standin::LibraryText(reinterpret_cast<const void*>(&XmlReaderTexts::Text), static_cast<UINT>(id), arguments);
}
