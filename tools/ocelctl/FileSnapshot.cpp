/*
 * Holds the whole file in memory from construction and puts it back at most once, by an explicit
 * call or by the destructor.
 */
#include "tools/ocelctl/FileSnapshot.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "standin/RootGroup.h"
#include "tools/ocelctl/WholeFile.h"

FileSnapshot::FileSnapshot(std::string hostPath) : m_hostPath(std::move(hostPath)) {
  std::error_code error;
  if (!std::filesystem::exists(m_hostPath, error)) {
    // When the check itself fails, the file may exist: counting it as absent would let Restore()
    // remove it.
    m_taken = !error;
    return;
  }
  if (std::optional<std::string> bytes = ReadWholeFile(m_hostPath)) {
    m_bytes = std::move(*bytes);
    m_taken = true;
  }
}

FileSnapshot::~FileSnapshot() { Restore(); }

bool FileSnapshot::Restore() {
  if (!m_taken) return false;
  if (m_restored) return *m_restored;
  if (!m_bytes) {
    std::error_code error;
    std::filesystem::remove(m_hostPath, error);
    // Removing a file already gone sets no error, so that counts as restored.
    m_restored = !error;
  } else {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_hostPath).parent_path(), ignored);
    std::ofstream out(m_hostPath, std::ios::binary | std::ios::trunc);
    out.write(m_bytes->data(), static_cast<std::streamsize>(m_bytes->size()));
    out.close();
    standin::ShareWithRootGroup(m_hostPath);
    // Read after close(), so a failed open, write or flush gives false.
    m_restored = static_cast<bool>(out);
  }
  return *m_restored;
}
