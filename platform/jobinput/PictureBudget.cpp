#include "PictureBudget.h"

PictureBudget::PictureBudget(const standin::OpenOptions& options) : m_options(options) {}

bool PictureBudget::Admit(std::uint64_t width, std::uint64_t height, std::string& error) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) {
    error = "picture of no pixels (" + size + ")";
    return false;
  }
  if (width > m_options.maxImageSide || height > m_options.maxImageSide || width * height > m_options.maxImagePixels) {
    error = "picture of " + size + " pixels is larger than the limit of " + std::to_string(m_options.maxImagePixels) +
            " pixels (" + std::to_string(m_options.maxImageSide) + " a side)";
    return false;
  }
  if (m_used + width * height > m_options.maxDocumentImagePixels) {
    error = "the document's pictures together are larger than the limit of " +
            std::to_string(m_options.maxDocumentImagePixels) + " pixels";
    return false;
  }
  m_used += width * height;
  return true;
}
