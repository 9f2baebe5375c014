/*
 * Checks a picture against the PNG stored under its name and reports the outcome as text, where an
 * empty string means success. In update mode the picture is written as the reference and no
 * comparison takes place. Otherwise a missing reference or too large a difference leads to the
 * output files being written, and their paths become part of the failure text.
 */
#include "ReferencePictures.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

ReferencePictures::ReferencePictures(std::string referenceFolder, std::string outputFolder)
    : m_references(std::move(referenceFolder)), m_output(std::move(outputFolder)) {}

bool ReferencePictures::UpdateAsked() {
  const char* value = std::getenv(kUpdateVariable);
  // Only the exact text "1" counts; an unset variable or another value such as "true" leaves the
  // comparison on.
  return value != nullptr && std::string(value) == "1";
}

std::string ReferencePictures::ReferencePath(const std::string& name) const {
  return m_references + "/" + name + ".png";
}

std::string ReferencePictures::Check(const std::string& name, const PngPicture& actual,
                                     PictureTolerance tolerance) const {
  std::string error;
  if (UpdateAsked()) {
    // A failure to make the folder needs no report of its own, because the write that follows then
    // fails and supplies the message.
    std::error_code ignored;
    std::filesystem::create_directories(m_references, ignored);
    return actual.Write(ReferencePath(name), error) ? std::string() : "the reference was not written: " + error;
  }
  const std::optional<PngPicture> reference = PngPicture::Read(ReferencePath(name), error);
  if (!reference) {
    // A missing or unreadable reference is a failure, so a new test cannot pass unnoticed. There
    // is no difference picture to keep, hence the null pointer.
    return "no reference picture: " + error + "; " + WriteOutputs(name, actual, nullptr) + "; " + kUpdateVariable +
           "=1 writes the references";
  }
  const PictureComparison comparison(*reference, actual, tolerance);
  if (!comparison.Differ()) return std::string();
  return "the picture differs from " + ReferencePath(name) + ": " + comparison.Describe() + "; " +
         WriteOutputs(name, actual, &comparison.DifferencePicture());
}

std::string ReferencePictures::WriteOutputs(const std::string& name, const PngPicture& actual,
                                            const PngPicture* difference) const {
  std::error_code failed;
  std::filesystem::create_directories(m_output, failed);
  // A folder that already exists is not an error here.
  if (failed) return "the pictures were not kept: cannot make " + m_output + ": " + failed.message();
  std::string error;
  const std::string actualPath = m_output + "/" + name + "-actual.png";
  if (!actual.Write(actualPath, error)) return "the pictures were not kept: " + error;
  if (difference == nullptr) return "the picture is " + actualPath;
  const std::string differencePath = m_output + "/" + name + "-difference.png";
  // The actual picture is already on disk at this point, so its path is still reported alongside
  // the error.
  if (!difference->Write(differencePath, error)) return "the picture is " + actualPath + ", " + error;
  return "the picture is " + actualPath + ", its difference " + differencePath;
}
