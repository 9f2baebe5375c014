// "ocelctl preview": the concept preview the printing preferences would show for the user's
// preferences with some choices made, drawn by the driver into a preview control and written as a
// PNG file.
#pragma once

#include <string>

#include "tools/ocelctl/Verb.h"

class PreviewVerb : public Verb {
 public:
  // The preview control's size in pixels (the picture is square).
  static constexpr int PictureSide = 150;

  std::string Name() const override { return "preview"; }
  std::string Summary() const override { return "draw the concept preview of a printer's settings as a PNG file"; }
  bool ChangesStoredData() const override { return false; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Draw(const Arguments& args, const CommandReport& report, std::ostream& out);
};
