#include "CabinetReader.h"

#include "PlatformCabinetIo.h"
#include "windows.h"

namespace setupapi {
namespace {

// Names are UTF-8 when the member says so, else ISO-8859-1.
std::u16string MemberName(const mscabd_file& file) {
  if (file.attribs & MSCAB_ATTRIB_UTF_NAME) return PlatformCabinetIo::FromUtf8(file.filename);
  std::u16string name;
  for (const char* c = file.filename; *c; ++c) name.push_back(static_cast<unsigned char>(*c));
  return name;
}

WORD DosDate(const mscabd_file& file) {
  return static_cast<WORD>(((file.date_y - 1980) << 9) | (file.date_m << 5) | file.date_d);
}

WORD DosTime(const mscabd_file& file) {
  return static_cast<WORD>((file.time_h << 11) | (file.time_m << 5) | (file.time_s / 2));
}

// The cabinet's attribute bits are the platform's file attribute bits, but for the name flag.
WORD DosAttributes(const mscabd_file& file) {
  return static_cast<WORD>(file.attribs & (MSCAB_ATTRIB_RDONLY | MSCAB_ATTRIB_HIDDEN | MSCAB_ATTRIB_SYSTEM |
                                           MSCAB_ATTRIB_ARCH | MSCAB_ATTRIB_EXEC));
}

}  // namespace

CabinetReader::CabinetReader() : m_decompressor(mspack_create_cab_decompressor(PlatformCabinetIo::System())) {}

CabinetReader::~CabinetReader() {
  if (m_decompressor) {
    if (m_cabinet) m_decompressor->close(m_decompressor, m_cabinet);
    mspack_destroy_cab_decompressor(m_decompressor);
  }
}

DWORD CabinetReader::Open(const std::u16string& path) {
  if (!m_decompressor) return ERROR_NOT_ENOUGH_MEMORY;
  // The library keeps the name and opens the file again for every extraction.
  m_utf8Path = PlatformCabinetIo::ToUtf8(path);
  m_cabinet = m_decompressor->open(m_decompressor, m_utf8Path.c_str());
  if (!m_cabinet) return ErrorOf(m_decompressor->last_error(m_decompressor));
  for (const mscabd_file* file = m_cabinet->files; file; file = file->next) {
    m_members.push_back({MemberName(*file), file->length, DosDate(*file), DosTime(*file), DosAttributes(*file), file});
  }
  return ERROR_SUCCESS;
}

USHORT CabinetReader::SetId() const { return m_cabinet ? m_cabinet->set_id : 0; }

USHORT CabinetReader::CabinetNumber() const { return m_cabinet ? m_cabinet->set_index : 0; }

DWORD CabinetReader::Extract(const CabinetMember& member, const std::u16string& targetPath) {
  const std::string utf8 = PlatformCabinetIo::ToUtf8(targetPath);
  int result = m_decompressor->extract(m_decompressor, const_cast<mscabd_file*>(member.file), utf8.c_str());
  if (result == MSPACK_ERR_OK) return ERROR_SUCCESS;
  const DWORD error = ErrorOf(result);
  // The target is only created once its file opened; an open failure leaves nothing to remove.
  if (result != MSPACK_ERR_OPEN) DeleteFileW(targetPath.c_str());
  return error;
}

DWORD CabinetReader::ErrorOf(int mspackError) const {
  switch (mspackError) {
    case MSPACK_ERR_OK:
      return ERROR_SUCCESS;
    case MSPACK_ERR_OPEN: {
      const DWORD error = PlatformCabinetIo::LastOpenError();
      return error ? error : ERROR_FILE_NOT_FOUND;
    }
    case MSPACK_ERR_NOMEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    case MSPACK_ERR_WRITE: {
      const DWORD error = PlatformCabinetIo::LastWriteError();
      return error ? error : ERROR_WRITE_FAULT;
    }
    default:  // read, seek, signature, data format, checksum, decompression
      return ERROR_INVALID_DATA;
  }
}

}  // namespace setupapi
