/*
 * Passes LibraryText an address within this library, with the numeric id and the arguments.
 */
#include "OutputTexts.h"

#include "standin/ModuleTexts.h"

namespace unidrv {

std::string OutputTexts::Text(OutputText id, std::initializer_list<std::string_view> arguments) {
  return standin::LibraryText(reinterpret_cast<const void*>(&OutputTexts::Text), static_cast<UINT>(id), arguments);
}

}  // namespace unidrv
