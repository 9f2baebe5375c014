// The bytes of the font files the engine's fonts are made from, read once and kept for the
// process. A face made from bytes in memory leaves nothing to unmap when it is dropped: FreeType
// maps a font file it opens itself, and unmapping it makes every processor the process ran on
// flush its address translations, which the job input's fonts, made anew for each band, paid per
// band. A file that changed on disk is read again; a file too large for the budget, or past it,
// gets no bytes (its face is opened from the file as before).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class FontFileBytes {
 public:
  using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

  // The file's bytes, or null when it cannot be read or does not fit the budget. Safe to call from
  // several threads.
  static Bytes Of(const std::string& path);

  // What the kept files may hold together, and one file at most.
  static constexpr size_t kBudgetBytes = size_t{64} << 20;
  static constexpr size_t kLargestFileBytes = size_t{32} << 20;
};
