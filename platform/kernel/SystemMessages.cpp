// The system's message table (a selection of common messages) and FormatMessageW/A.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "CodePage.h"
#include "crtwide.h"
#include "winbase.h"
#include "winnls.h"

namespace {

// One table row: FindMessage compares id and hands out one of the two texts. The pointers refer to
// string literals, so a text found stays valid for the life of the program.
struct Message {
  DWORD id;
  const char16_t* english;
  const char16_t* german;
};

// Texts as the platform's English and German message tables word them; each ends with a line break.
constexpr Message kMessages[] = {
    {0, u"The operation completed successfully.\r\n", u"Der Vorgang wurde erfolgreich beendet.\r\n"},
    {1, u"Incorrect function.\r\n", u"Unzulässige Funktion.\r\n"},
    {2, u"The system cannot find the file specified.\r\n", u"Das System kann die angegebene Datei nicht finden.\r\n"},
    {3, u"The system cannot find the path specified.\r\n", u"Das System kann den angegebenen Pfad nicht finden.\r\n"},
    {4, u"The system cannot open the file.\r\n", u"Das System kann die Datei nicht öffnen.\r\n"},
    {5, u"Access is denied.\r\n", u"Zugriff verweigert\r\n"},
    {6, u"The handle is invalid.\r\n", u"Das Handle ist ungültig.\r\n"},
    {8, u"Not enough memory resources are available to process this command.\r\n",
     u"Nicht genügend Speicher verfügbar, um diesen Befehl zu verarbeiten.\r\n"},
    {11, u"An attempt was made to load a program with an incorrect format.\r\n",
     u"Es wurde versucht, ein Programm mit einem falschen Format zu laden.\r\n"},
    {13, u"The data is invalid.\r\n", u"Die Daten sind unzulässig.\r\n"},
    {14, u"Not enough memory resources are available to complete this operation.\r\n",
     u"Nicht genügend Speicher verfügbar, um diesen Vorgang abzuschließen.\r\n"},
    {15, u"The system cannot find the drive specified.\r\n",
     u"Das System kann das angegebene Laufwerk nicht finden.\r\n"},
    {17, u"The system cannot move the file to a different disk drive.\r\n",
     u"Das System kann die Datei nicht auf ein anderes Laufwerk verschieben.\r\n"},
    {18, u"There are no more files.\r\n", u"Es sind keine weiteren Dateien vorhanden.\r\n"},
    {21, u"The device is not ready.\r\n", u"Das Gerät ist nicht bereit.\r\n"},
    {29, u"The system cannot write to the specified device.\r\n",
     u"Das System kann nicht auf das angegebene Gerät schreiben.\r\n"},
    {30, u"The system cannot read from the specified device.\r\n",
     u"Das System kann nicht von dem angegebenen Gerät lesen.\r\n"},
    {31, u"A device attached to the system is not functioning.\r\n",
     u"Ein an das System angeschlossenes Gerät funktioniert nicht.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n",
     u"Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird.\r\n"},
    {33, u"The process cannot access the file because another process has locked a portion of the file.\r\n",
     u"Der Prozess kann nicht auf die Datei zugreifen, da ein anderer Prozess einen Teil der Datei gesperrt hat.\r\n"},
    {38, u"Reached the end of the file.\r\n", u"Das Ende der Datei wurde erreicht.\r\n"},
    {50, u"The request is not supported.\r\n", u"Die Anforderung wird nicht unterstützt.\r\n"},
    {53, u"The network path was not found.\r\n", u"Der Netzwerkpfad wurde nicht gefunden.\r\n"},
    {80, u"The file exists.\r\n", u"Die Datei ist vorhanden.\r\n"},
    {87, u"The parameter is incorrect.\r\n", u"Falscher Parameter.\r\n"},
    {111, u"The file name is too long.\r\n", u"Der Dateiname ist zu lang.\r\n"},
    {112, u"There is not enough space on the disk.\r\n",
     u"Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.\r\n"},
    {120, u"This function is not supported on this system.\r\n",
     u"Diese Funktion wird auf diesem System nicht unterstützt.\r\n"},
    {122, u"The data area passed to a system call is too small.\r\n",
     u"Der an einen Systemaufruf übergebene Datenbereich ist zu klein.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n",
     u"Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung ist falsch.\r\n"},
    {126, u"The specified module could not be found.\r\n", u"Das angegebene Modul wurde nicht gefunden.\r\n"},
    {127, u"The specified procedure could not be found.\r\n", u"Die angegebene Prozedur wurde nicht gefunden.\r\n"},
    {145, u"The directory is not empty.\r\n", u"Das Verzeichnis ist nicht leer.\r\n"},
    {161, u"The specified path is invalid.\r\n", u"Der angegebene Pfad ist ungültig.\r\n"},
    {170, u"The requested resource is in use.\r\n", u"Die angeforderte Ressource wird bereits verwendet.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n",
     u"Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist.\r\n"},
    {193, u"%1 is not a valid Win32 application.\r\n", u"%1 ist keine zulässige Win32-Anwendung.\r\n"},
    {206, u"The filename or extension is too long.\r\n", u"Der Dateiname oder die Erweiterung ist zu lang.\r\n"},
    {223, u"The file size exceeds the limit allowed and cannot be saved.\r\n",
     u"Die Dateigröße überschreitet die zulässige Grenze, die Datei kann nicht gespeichert werden.\r\n"},
    {234, u"More data is available.\r\n", u"Weitere Daten sind verfügbar.\r\n"},
    {258, u"The wait operation timed out.\r\n", u"Der Wartevorgang hat das Zeitlimit überschritten.\r\n"},
    {259, u"No more data is available.\r\n", u"Es sind keine weiteren Daten verfügbar.\r\n"},
    {267, u"The directory name is invalid.\r\n", u"Der Verzeichnisname ist ungültig.\r\n"},
    {317, u"The system cannot find message text for message number 0x%1 in the message file for %2.\r\n",
     u"Der Meldungstext für die Meldungsnummer 0x%1 wurde nicht in der Meldungsdatei für %2 gefunden.\r\n"},
    {487, u"Attempt to access invalid address.\r\n",
     u"Es wurde versucht, auf eine unzulässige Adresse zuzugreifen.\r\n"},
    {1004, u"Invalid flags.\r\n", u"Ungültige Flags.\r\n"},
    {1009, u"The configuration registry database is corrupt.\r\n",
     u"Die Konfigurationsregistrierungsdatenbank ist beschädigt.\r\n"},
    {1010, u"The configuration registry key is invalid.\r\n",
     u"Der Konfigurationsregistrierungsschlüssel ist ungültig.\r\n"},
    {1011, u"The configuration registry key could not be opened.\r\n",
     u"Der Konfigurationsregistrierungsschlüssel konnte nicht geöffnet werden.\r\n"},
    {1012, u"The configuration registry key could not be read.\r\n",
     u"Der Konfigurationsregistrierungsschlüssel konnte nicht gelesen werden.\r\n"},
    {1013, u"The configuration registry key could not be written.\r\n",
     u"Der Konfigurationsregistrierungsschlüssel konnte nicht geschrieben werden.\r\n"},
    {1018, u"Illegal operation attempted on a registry key that has been marked for deletion.\r\n",
     u"Unzulässiger Vorgang an einem Registrierungsschlüssel, der zum Löschen markiert wurde.\r\n"},
    {1113, u"No mapping for the Unicode character exists in the target multi-byte code page.\r\n",
     u"Für das Unicode-Zeichen ist keine Zuordnung in der Mehrbyte-Zielcodepage vorhanden.\r\n"},
    {1114, u"A dynamic link library (DLL) initialization routine failed.\r\n",
     u"Eine DLL-Initialisierungsroutine ist fehlgeschlagen.\r\n"},
    {1168, u"Element not found.\r\n", u"Element nicht gefunden.\r\n"},
    {1223, u"The operation was canceled by the user.\r\n", u"Der Vorgang wurde vom Benutzer abgebrochen.\r\n"},
    {1460, u"This operation returned because the timeout period expired.\r\n",
     u"Dieser Vorgang wurde wegen Ablauf des Zeitlimits abgebrochen.\r\n"},
    {1796, u"The specified port is unknown.\r\n", u"Der angegebene Anschluss ist unbekannt.\r\n"},
    {1797, u"The printer driver is unknown.\r\n", u"Der Druckertreiber ist unbekannt.\r\n"},
    {1801, u"The printer name is invalid.\r\n", u"Der Druckername ist ungültig.\r\n"},
    {1802, u"The printer already exists.\r\n", u"Der Drucker ist bereits vorhanden.\r\n"},
    {1803, u"The printer command is invalid.\r\n", u"Der Druckerbefehl ist ungültig.\r\n"},
    {1812, u"The specified image file did not contain a resource section.\r\n",
     u"Die angegebene Abbilddatei enthält keinen Ressourcenabschnitt.\r\n"},
    {1813, u"The specified resource type cannot be found in the image file.\r\n",
     u"Der angegebene Ressourcentyp wurde in der Abbilddatei nicht gefunden.\r\n"},
    {1814, u"The specified resource name cannot be found in the image file.\r\n",
     u"Der angegebene Ressourcenname wurde in der Abbilddatei nicht gefunden.\r\n"},
    {1815, u"The specified resource language ID cannot be found in the image file.\r\n",
     u"Die angegebene Ressourcensprach-ID wurde in der Abbilddatei nicht gefunden.\r\n"},
    {1902, u"The specified form name is invalid.\r\n", u"Der angegebene Formularname ist ungültig.\r\n"},
    {3002, u"The spool file was not found.\r\n", u"Die Spooldatei wurde nicht gefunden.\r\n"},
    {15100, u"The resource loader failed to find MUI file.\r\n",
     u"Das Ressourcenladeprogramm konnte die MUI-Datei nicht finden.\r\n"},
    {0x80004001, u"Not implemented\r\n", u"Nicht implementiert\r\n"},
    {0x80004002, u"No such interface supported\r\n", u"Schnittstelle nicht unterstützt\r\n"},
    {0x80004003, u"Invalid pointer\r\n", u"Ungültiger Zeiger\r\n"},
    {0x80004004, u"Operation aborted\r\n", u"Vorgang abgebrochen\r\n"},
    {0x80004005, u"Unspecified error\r\n", u"Unbekannter Fehler\r\n"},
    {0x8000FFFF, u"Catastrophic failure\r\n", u"Schwerwiegender Fehler\r\n"},
    {0x80040110, u"Class does not support aggregation (or class object is remote)\r\n",
     u"Die Klasse unterstützt keine Aggregation (oder das Klassenobjekt ist remote)\r\n"},
    {0x80040111, u"ClassFactory cannot supply requested class\r\n",
     u"Die Klassenfactory kann die angeforderte Klasse nicht bereitstellen\r\n"},
    {0x80040154, u"Class not registered\r\n", u"Klasse nicht registriert\r\n"},
};

// The languages the message table has, by their primary language; every sublanguage reads its own.
bool InTable(LANGID language) {
  // Only the primary language is compared, so Austrian German (0x0C07) counts as German just as
  // 0x0407 does.
  return PRIMARYLANGID(language) == LANG_ENGLISH || PRIMARYLANGID(language) == LANG_GERMAN;
}

// The table's language for a language id, or 0 when the table lacks it. A neutral id (0, or the
// user's or system's default) takes the first the table has of the user's UI language, the
// system's and English.
LANGID TableLanguage(DWORD languageId) {
  const LANGID asked = static_cast<LANGID>(languageId);
  // A language that is named outright gets no fallback: French (0x040C) yields 0, which
  // FormatMessageImpl reports as ERROR_RESOURCE_LANG_NOT_FOUND.
  if (PRIMARYLANGID(asked) != LANG_NEUTRAL) return InTable(asked) ? asked : 0;
  // The order matters: the user's language wins over the system's when the table has both.
  for (const LANGID candidate : {GetUserDefaultUILanguage(), GetSystemDefaultUILanguage()}) {
    if (InTable(candidate)) return candidate;
  }
  // Reached when neither UI language is in the table, so a neutral request does not fail for want
  // of a language.
  return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

// Looks the id up from the start of the table and returns the text in German or, for a language
// that is not German, in English. Null means the id is not listed. Example: 0x80070005 has the
// upper half 0x8007, so its lower half 5 is looked up and gives the text for denied access;
// 0x80004005 has another upper half and is looked up whole.
const char16_t* FindMessage(DWORD id, LANGID language) {
  // Win32 errors wrapped in an HRESULT find the error's own text.
  DWORD win32 = (id & 0xFFFF0000) == 0x80070000 ? (id & 0xFFFF) : id;
  for (const Message& m : kMessages) {
    if (m.id == id || m.id == win32) return PRIMARYLANGID(language) == LANG_GERMAN ? m.german : m.english;
  }
  return nullptr;
}

// Returns the largest insert number the text refers to, or 0 for none, so that ExpandMessage knows
// how many arguments to fetch before it starts. The text "0x%1 in the message file for %2" gives
// 2. The number must be read by the same rules as in ExpandMessage, because the result sizes the
// list that is indexed there.
int HighestInsert(const std::u16string& source) {
  int highest = 0;
  for (size_t i = 0; i + 1 < source.size(); ++i) {
    if (source[i] != u'%') continue;
    // Stepping over the character after the percent sign keeps an escaped pair together: in "%%1"
    // the second sign is consumed here, so the 1 is plain text and no insert.
    char16_t next = source[++i];
    if (next < u'1' || next > u'9') continue;
    int index = next - u'0';
    // At most two digits belong to the number: "%12" is insert 12, and "%123" is insert 12
    // followed by a literal 3.
    if (i + 1 < source.size() && source[i + 1] >= u'0' && source[i + 1] <= u'9')
      index = index * 10 + (source[i + 1] - u'0');
    highest = std::max(highest, index);
  }
  return highest;
}

// Expands the message's escapes and inserts: %1..%99 (optionally %n!printf-format!, default
// !s!), %0 ends the text, %n is a line break, %% %. %! %space stand for themselves. With a
// width mask of 0xFF the text's own line breaks become spaces. Inserts are pointer-sized
// values, taken from the array or, in order, from the va_list.
bool ExpandMessage(const std::u16string& source, DWORD flags, va_list* arguments, std::u16string* out) {
  bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  // The whole mask has to be set for line breaks to be joined; a smaller width leaves them as they
  // are.
  bool joinLines = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK;
  std::vector<DWORD_PTR> inserts;
  if (!ignoreInserts) {
    int highest = HighestInsert(source);
    // A text with inserts but no arguments is refused: message 193 starts with %1, so without
    // arguments or the ignore flag the caller gets ERROR_INVALID_PARAMETER. A text without inserts
    // passes with null arguments.
    if (highest > 0 && !arguments) return false;
    if (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) {
      // With this flag the pointer is not a va_list but the start of an array of pointer-sized
      // values, which must hold at least as many entries as the highest insert number.
      auto slots = reinterpret_cast<const DWORD_PTR*>(arguments);
      inserts.assign(slots, slots + highest);
    } else if (highest > 0) {
      va_list args;
      // Working on a copy leaves the caller's list at its position.
      va_copy(args, *arguments);
      // A va_list can be read only in order, so the values below the highest are fetched too, even
      // when the text skips their numbers: a lone %3 takes three arguments.
      for (int i = 0; i < highest; ++i) inserts.push_back(va_arg(args, DWORD_PTR));
      va_end(args);
    }
  }
  // Walks the source text alone; inserted text goes straight to the output and is not scanned
  // again, so a percent sign or line break inside an argument stays as it is.
  for (size_t i = 0; i < source.size(); ++i) {
    char16_t c = source[i];
    if (joinLines && (c == u'\r' || c == u'\n')) {
      // A CR LF pair counts as one break and becomes one space; a lone CR or LF also becomes one.
      if (c == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') ++i;
      *out += u' ';
      continue;
    }
    // A percent sign at the very end has nothing to escape and is copied like an ordinary
    // character.
    if (c != u'%' || i + 1 >= source.size()) {
      *out += c;
      continue;
    }
    char16_t next = source[i + 1];
    // With inserts ignored, the sign is copied here and the digits follow as ordinary characters
    // in the next rounds, so "%1" comes out unchanged. The other escapes, such as %n and %0, are
    // still expanded.
    if (ignoreInserts && next >= u'1' && next <= u'9') {
      *out += c;
      continue;
    }
    // From here on i stands on the character after the percent sign, and the loop's own increment
    // moves past it.
    ++i;
    // Whatever follows %0 is dropped, and so is a line break at the end of the text.
    if (next == u'0') break;
    if (next == u'n') {
      *out += u"\r\n";
      continue;
    }
    // Covers %%, %., %! and "% " as well as characters without a special meaning: the sign goes
    // and the character stays.
    if (next < u'1' || next > u'9') {
      *out += next;
      continue;
    }
    int index = next - u'0';
    // The second digit is consumed along with the number, so that it does not show up in the
    // output.
    if (i + 1 < source.size() && source[i + 1] >= u'0' && source[i + 1] <= u'9')
      index = index * 10 + (source[++i] - u'0');
    // Used when no format follows the number; the argument is then taken as a pointer to a string.
    std::u16string format = u"%s";
    if (i + 1 < source.size() && source[i + 1] == u'!') {
      // Searches for the closing mark from behind the opening one at i + 1; without a closing mark
      // the whole expansion fails.
      size_t end = source.find(u'!', i + 2);
      if (end == std::u16string::npos) return false;
      // For "%1!d!" at the start of the text, i is 1 and end is 4, so one character is cut out
      // from position 3 and the format becomes "%d". Setting i to end then skips the closing mark.
      format = u"%" + source.substr(i + 2, end - i - 2);
      i = end;
    }
    WCHAR text[1024];
    // Insert numbers start at 1 and the list at 0, hence the minus one; HighestInsert has made the
    // list long enough. A single expanded insert has to fit in 1024 characters with its
    // terminator.
    if (swprintf_s(text, 1024, format.c_str(), inserts[index - 1]) < 0) return false;
    *out += text;
  }
  return true;
}

// Shared body of the wide and ANSI functions: fetch the text, expand it, convert it to CharT and
// deliver it. The middle part works on UTF-16 for both, so conversion happens only at the two
// ends. Returns the length in CharT units without the terminator, or 0 on failure.
template <typename CharT>
DWORD FormatMessageImpl(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, CharT* buffer, DWORD size,
                        va_list* arguments) {
  std::u16string text;
  // Tested first, so a caller's string wins when the system flag is set as well; the message and
  // language ids then play no part.
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if constexpr (std::is_same_v<CharT, char>) {
      // In the ANSI function the caller's text is ANSI too and has to become UTF-16 before the
      // expansion can read it.
      text = standin::crt::CodePage::AnsiToUtf16(static_cast<const char*>(source));
    } else {
      text = static_cast<const char16_t*>(source);
    }
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    const LANGID language = TableLanguage(languageId);
    if (language == 0) {
      SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
      return 0;
    }
    const char16_t* found = FindMessage(messageId, language);
    if (!found) {
      // The language was available but the id is not in the table, which is kept apart from the
      // missing-language error above.
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    text = found;
  } else {
    // Message tables of modules are not kept by the stand-in.
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  std::u16string expanded;
  // Failure covers missing arguments, an unclosed format and a format that cannot be printed; the
  // buffer has not been touched at this point.
  if (!ExpandMessage(text, flags, arguments, &expanded)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::basic_string<CharT> result;
  if constexpr (std::is_same_v<CharT, char>) {
    result = standin::crt::CodePage::Utf16ToAnsi(expanded);
  } else {
    result = expanded;
  }
  // Measured after the conversion, because an ANSI text can need more bytes than the UTF-16 text
  // had units.
  DWORD length = static_cast<DWORD>(result.size());
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // Here size is a minimum and not a limit: a text of 22 characters with size 0 gets 23, and
    // with size 256 gets 256.
    DWORD chars = std::max(length + 1, size);
    // LMEM_FIXED makes the returned handle usable directly as a pointer. The block passes to the
    // caller, who frees it with LocalFree; the buffer argument is really the address of the
    // pointer that receives it.
    auto* block = static_cast<CharT*>(LocalAlloc(LMEM_FIXED, chars * sizeof(CharT)));
    if (!block) return 0;
    std::copy(result.begin(), result.end(), block);
    block[length] = 0;
    *reinterpret_cast<CharT**>(buffer) = block;
    return length;
  }
  // Room for the terminator is part of the demand: "Class not registered" with its line break is
  // 22 characters and needs a size of 23. A buffer that is too small is left unwritten, with no
  // shortened text.
  if (!buffer || length + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(result.begin(), result.end(), buffer);
  // The terminator is written separately because the copy covers the characters alone; the
  // returned length leaves it out.
  buffer[length] = 0;
  return length;
}

}  // namespace

extern "C" {

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                            va_list* arguments) {
  // The type of the buffer pointer selects the instance of the template, here the one that needs
  // no conversion.
  return FormatMessageImpl(flags, source, messageId, languageId, buffer, size, arguments);
}

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                            va_list* arguments) {
  // A char buffer selects the ANSI instance, so size and the returned length count bytes.
  return FormatMessageImpl(flags, source, messageId, languageId, buffer, size, arguments);
}

}  // extern "C"
