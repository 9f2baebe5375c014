// One cabinet file opened for reading: its set numbers, its members with their sizes, dates and
// attributes, and extraction of a member to a platform path.
#pragma once

#include <mspack.h>

#include <memory>
#include <string>
#include <vector>

#include "windef.h"

namespace setupapi {

struct CabinetMember {
  std::u16string name;
  DWORD size = 0;
  WORD dosDate = 0;
  WORD dosTime = 0;
  WORD dosAttributes = 0;
  const mscabd_file* file = nullptr;
};

class CabinetReader {
 public:
  CabinetReader();
  ~CabinetReader();
  CabinetReader(const CabinetReader&) = delete;
  CabinetReader& operator=(const CabinetReader&) = delete;

  // ERROR_SUCCESS; ERROR_FILE_NOT_FOUND (or the open's own error) when the file cannot be
  // opened; ERROR_INVALID_DATA when it is not a sound cabinet.
  [[nodiscard]] DWORD Open(const std::u16string& path);

  USHORT SetId() const;
  USHORT CabinetNumber() const;
  const std::vector<CabinetMember>& Members() const { return m_members; }

  // Writes the member to the target path; a failed extraction leaves no partial file behind.
  [[nodiscard]] DWORD Extract(const CabinetMember& member, const std::u16string& targetPath);

 private:
  DWORD ErrorOf(int mspackError) const;

  std::string m_utf8Path;
  mscab_decompressor* m_decompressor = nullptr;
  mscabd_cabinet* m_cabinet = nullptr;
  std::vector<CabinetMember> m_members;
};

}  // namespace setupapi
