/*
 * Reads texts from the running program's own module: English fixes the language and passes no
 * arguments, while Text asks for the overridable UI language on every call.
 */
#include "common/strings/ProgramTexts.h"

#include "common/identity/DebugOverrides.h"
#include "standin/ModuleTexts.h"

namespace {

constexpr LANGID kEnglishUnitedStates = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

}  // namespace

std::string ProgramTexts::English(UINT id) {
  return standin::ModuleText(GetModuleHandleW(nullptr), id, kEnglishUnitedStates, {});
}

std::string ProgramTexts::Text(UINT id, std::initializer_list<std::string_view> arguments) {
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  return standin::ModuleText(GetModuleHandleW(nullptr), id, language, arguments);
}
