// The forms of the print server: the platform's built-in paper sizes, in paper-size order (the
// n-th form is paper size n, up to A2), followed by the forms added by drivers and users, kept
// as values of the "Forms" key in the order they were added.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winspool.h"

namespace spooler {

struct FormRecord {
  std::u16string name;
  DWORD flags = FORM_USER;
  SIZEL size{};  // thousandths of a millimetre
  RECTL imageableArea{};
  std::string keyword;  // empty: none
};

class FormStore {
 public:
  static const std::vector<FormRecord>& BuiltInForms();
  static std::vector<FormRecord> All();
  // ERROR_SUCCESS, ERROR_FILE_EXISTS for a name in use, ERROR_INVALID_PARAMETER for a bad form.
  [[nodiscard]] static DWORD Add(const FormRecord& form);
  // ERROR_INVALID_PARAMETER for a built-in form, ERROR_INVALID_FORM_NAME for an unknown one.
  [[nodiscard]] static DWORD Delete(const std::u16string& name);
};

}  // namespace spooler
