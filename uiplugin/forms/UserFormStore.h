// The user's own custom forms of a printer as they are stored: one 56-byte value per form, named
// after the form, in the user's key of the printer. The custom paper editor writes and deletes
// through here; `Add` stores a form without the editor (as a fixture does), with the checks the
// driver makes: the size within the printer's custom size limits and upright, and an option id no
// other form has.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "uiplugin/model/CustomFormRecords.h"

class UserFormStore {
 public:
  struct Form {
    std::u16string name;
    LONG width = 0;   // micrometres
    LONG length = 0;  // micrometres
    DWORD optionId = 0;
    bool borderless = false;
  };
  enum class Result { Added, Replaced, Deleted, NotFound, OutsideLimits, BadName, StoreFailed };

  explicit UserFormStore(HANDLE printer) : m_printer(printer) {}

  // The stored forms, in the order of the values; values of another size are left out.
  std::vector<Form> Forms() const;
  // Stores a form under a new option id, or under its own when a form of the name is stored.
  Result Add(const std::u16string& name, LONG width, LONG length, bool borderless, DWORD* optionId = nullptr) const;
  Result Delete(const std::u16string& name) const;
  // The form stored under the name as it is (the user's key made when missing); no checks.
  bool Write(const std::u16string& name, const REGCUSTOMFORM& form) const;
  // The printer's limits of a custom size, micrometres: minimum width and length, maximum width
  // and length.
  void Limits(LONG* minWidth, LONG* minLength, LONG* maxWidth, LONG* maxLength) const;

 private:
  HANDLE m_printer;
};
