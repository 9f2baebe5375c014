/*
 * Turns a defect's kind and subject into one sentence by looking the kind up in kWordings and
 * putting the subject in place of %1. Text asks for the UI language at each call, while English
 * skips that choice, so log wording does not depend on it.
 */
#include "common/zdf/DataFileDefect.h"

#include <windows.h>

#include <utility>

#include "common/identity/DebugOverrides.h"

namespace {

struct Wording {
  DataFileDefect::Kind kind;
  const char* english;
  const char* german;
};

// %1 is the subject. The German follows the tool's "seine Datendatei ... ist beschädigt: ...", so
// the file is "sie".
constexpr Wording kWordings[] = {
    {DataFileDefect::Kind::NoFullPath, "its name is no full path", "ihr Name ist kein vollständiger Pfad"},
    {DataFileDefect::Kind::CannotBeOpened, "it cannot be opened", "sie kann nicht geöffnet werden"},
    {DataFileDefect::Kind::NotADatabase, "it cannot be read as a database (%1)",
     "sie kann nicht als Datenbank gelesen werden (%1)"},
    {DataFileDefect::Kind::PagesDoNotCheckOut, "its pages do not check out (%1)",
     "ihre Seiten bestehen die Prüfung nicht (%1)"},
    {DataFileDefect::Kind::NoTable, "it has no table %1 the driver reads",
     "ihr fehlt die Tabelle %1, die der Treiber liest"},
    {DataFileDefect::Kind::EmptyTable, "its table %1 the driver reads is empty",
     "ihre Tabelle %1, die der Treiber liest, ist leer"},
};

// Compares the primary language alone, so Austrian German (0x0C07) counts as German just like
// 0x0407. A language left at 0 gives English.
bool GermanUI() {
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  return PRIMARYLANGID(language) == LANG_GERMAN;
}

}  // namespace

DataFileDefect::DataFileDefect(Kind kind, std::string subject) : m_kind(kind), m_subject(std::move(subject)) {}

std::string DataFileDefect::Text() const { return Worded(GermanUI()); }

std::string DataFileDefect::English() const { return Worded(false); }

// One %1 is replaced, once, so a subject that itself contains %1 stays as it is. Kind None has no
// row in the table and falls through to the empty string.
std::string DataFileDefect::Worded(bool german) const {
  for (const Wording& wording : kWordings) {
    if (wording.kind != m_kind) continue;
    std::string text = german ? wording.german : wording.english;
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, m_subject);
    return text;
  }
  return std::string();
}
