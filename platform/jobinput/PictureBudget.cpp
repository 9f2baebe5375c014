/*
 * Counts a document's pixels against its limits as each picture's size becomes known. A refused
 * picture leaves the running total as it was; an admitted one stays charged until StartAgain. The
 * options are held by reference and must outlive the budget.
 */
#include "PictureBudget.h"

#include "JobInputTexts.h"

PictureBudget::PictureBudget(const standin::OpenOptions& options) : m_options(options) {}

bool PictureBudget::Admit(std::uint64_t width, std::uint64_t height, std::string& error) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) {
    error = JobInputTexts::Text(JobInputText::PictureOfNoPixels, {size});
    return false;
  }
  // The sides are tested first, so the product is formed only from sides within their limit.
  if (width > m_options.maxImageSide || height > m_options.maxImageSide || width * height > m_options.maxImagePixels) {
    error = JobInputTexts::Text(JobInputText::PictureTooLarge, {size, std::to_string(m_options.maxImagePixels),
                                                                std::to_string(m_options.maxImageSide)});
    return false;
  }
  if (m_used + width * height > m_options.maxDocumentImagePixels) {
    error =
        JobInputTexts::Text(JobInputText::PicturesTogetherTooLarge, {std::to_string(m_options.maxDocumentImagePixels)});
    return false;
  }
  m_used += width * height;
  return true;
}
