// Reading a job's files within a size limit, so that a named device or a huge file cannot make a
// reader take unbounded memory.
#pragma once

#include <cstdint>
#include <string>

// The whole regular file at path into bytes; false with a message when it cannot be read or is
// larger than maxBytes.
bool ReadJobFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::string& error);
