// Test support: reference pictures, one PNG file a picture in a folder of the source tree (the
// printed pages of the picture tier, the previews the UI plug-in draws), and what a test does with
// a picture that differs from its reference: it writes the picture (<name>-actual.png) and a
// picture of the difference (<name>-difference.png, changed pixels in red) into the output folder
// and names both in its failure.
//
// After a deliberate change to what the driver prints or draws, the references are written anew by
// running the tests with OCEL_UPDATE_PICTURES=1: each picture then becomes its reference and the
// test passes. Look at each rewritten file before keeping it.
#pragma once

#include <string>

#include "PictureComparison.h"
#include "standin/PngPicture.h"

class ReferencePictures {
 public:
  // The environment variable that asks for the references to be written anew.
  static constexpr char kUpdateVariable[] = "OCEL_UPDATE_PICTURES";

  ReferencePictures(std::string referenceFolder, std::string outputFolder);

  // Whether OCEL_UPDATE_PICTURES is 1.
  static bool UpdateAsked();

  // Empty when the picture matches the reference of the name within the tolerance (or, when an
  // update is asked, once it has been written as the reference); else why not, with the files
  // written for a look.
  std::string Check(const std::string& name, const PngPicture& actual, PictureTolerance tolerance = {}) const;

  std::string ReferencePath(const std::string& name) const;

 private:
  // Writes the actual and difference pictures; the sentence naming them, or why they are missing.
  std::string WriteOutputs(const std::string& name, const PngPicture& actual, const PngPicture* difference) const;

  std::string m_references;
  std::string m_output;
};
