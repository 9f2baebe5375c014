// The pixels a document's pictures may take: each picture and all of them together, by the open
// options' limits, checked before a decoder allocates anything.
#pragma once

#include <cstdint>
#include <string>

#include "standin/PrintDocument.h"

class PictureBudget {
 public:
  explicit PictureBudget(const standin::OpenOptions& options);
  // Takes a picture's pixels from the budget; false with a message when it is beyond a limit.
  bool Admit(std::uint64_t width, std::uint64_t height, std::string& error);
  // The whole budget again, for a page recorded anew whose pictures were taken once already.
  void StartAgain() { m_used = 0; }

 private:
  const standin::OpenOptions& m_options;
  std::uint64_t m_used = 0;
};
