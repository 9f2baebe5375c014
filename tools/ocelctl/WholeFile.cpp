#include "tools/ocelctl/WholeFile.h"

#include <fstream>

std::optional<std::string> ReadWholeFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return std::nullopt;
  // A file that grew meanwhile (a log another process writes to) is read to its end as well.
  char more[65536];
  while (in.read(more, sizeof(more)) || in.gcount() > 0) bytes.append(more, static_cast<size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}
