// What keeps a file from being the driver's data file, told to the person in the UI language
// (English or German) and to the log in English: which defect, and what it names (a table, the
// database engine's own words).
#pragma once

#include <string>

class DataFileDefect {
 public:
  enum class Kind {
    None,
    NoFullPath,          // a relative name, looked up wherever the process happens to be
    CannotBeOpened,      // the file does not open for reading
    NotADatabase,        // it opens but not as a database; the subject is the engine's words
    PagesDoNotCheckOut,  // its pages fail the quick check; the subject is the engine's words
    NoTable,             // a table the driver reads is missing; the subject is its name
    EmptyTable,          // a table the driver reads holds no row; the subject is its name
  };

  DataFileDefect() = default;
  explicit DataFileDefect(Kind kind, std::string subject = std::string());

  // True when nothing keeps the file from being used.
  bool None() const { return m_kind == Kind::None; }
  // In words for the person, in the UI language (the configuration's LanguageID, else the user's):
  // "it has no table PRODUCT_DATA the driver reads"; empty for none.
  std::string Text() const;
  // The same in English whatever the UI language, for the log.
  std::string English() const;

 private:
  std::string Worded(bool german) const;

  Kind m_kind = Kind::None;
  std::string m_subject;
};
