// Extraction of one member of a cabinet file.
#pragma once

#include <windows.h>

class CZoruCabExtraction {
 public:
  // What the last extraction came to, for a caller that names the fault to a person: the cabinet
  // (missing, cut short, damaged), the member it lacks, or the destination that could not be written.
  enum class Outcome { Extracted, CabinetUnreadable, MemberMissing, MemberUnwritten };

  virtual ~CZoruCabExtraction() = default;
  // Extracts the member whose name matches, ignoring case, to the destination; the platform's
  // cabinet-walk result (non-zero when the cabinet was walked, whether or not the member was in it),
  // but zero when the member was found and could not be taken out, the error then the thread's
  // last error.
  [[nodiscard]] BOOL ExtractFile(LPCWSTR memberName, LPCWSTR destinationPath, LPCWSTR cabinetPath);
  [[nodiscard]] Outcome LastOutcome() const { return m_outcome; }

 private:
  Outcome m_outcome = Outcome::Extracted;
};
