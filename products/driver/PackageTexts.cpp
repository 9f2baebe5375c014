/*
 * Passes the id's number and the arguments on to ProgramTexts::Text.
 */
#include "products/driver/PackageTexts.h"

#include "common/strings/ProgramTexts.h"

std::string PackageTexts::Text(PackageText id, std::initializer_list<std::string_view> arguments) {
  return ProgramTexts::Text(static_cast<UINT>(id), arguments);
}
