// A file's bytes read in one go: a log of tens of megabytes read a character at a time cost the
// tool seconds.
#pragma once

#include <optional>
#include <string>

// The bytes of the file at the host path; none when it cannot be opened or read whole.
std::optional<std::string> ReadWholeFile(const std::string& hostPath);
