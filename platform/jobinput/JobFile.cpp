/*
 * Reads a whole file after checking its kind and size with stat, before it is opened. Each failure
 * sets a message and leaves bytes as they were.
 */
#include "JobFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "JobInputTexts.h"

bool ReadJobFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = JobInputTexts::Text(JobInputText::CannotReadFile, {path, std::strerror(errno)});
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error =
        JobInputTexts::Text(JobInputText::CannotReadFile, {path, JobInputTexts::Text(JobInputText::NotARegularFile)});
    return false;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = JobInputTexts::Text(JobInputText::CannotReadFile,
                                {path, JobInputTexts::Text(JobInputText::LargerThanBytes, {std::to_string(maxBytes)})});
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = JobInputTexts::Text(JobInputText::CannotOpen, {path});
    return false;
  }
  bytes.assign(static_cast<size_t>(info.st_size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since stat gives fewer bytes; one that grew is read only up to the size
  // checked, so maxBytes still holds.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}
