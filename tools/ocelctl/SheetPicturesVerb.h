// "ocelctl preferences" and "ocelctl properties": a printer's sheets opened as a person would open
// them (the printing preferences on the stored preferences, the printer properties on the device
// settings) and each page written as a PNG picture, then every pop-up dialog of the driver's layout
// opened and pictured the same way. The sheets close with Cancel: nothing is changed.
#pragma once

#include <string>
#include <vector>

#include "tools/ocelctl/Verb.h"

class SheetPicturesVerb : public Verb {
 public:
  enum class Sheets { Preferences, Properties };
  explicit SheetPicturesVerb(Sheets sheets) : m_sheets(sheets) {}

  std::string Name() const override;
  std::string Summary() const override;
  bool ChangesStoredData() const override { return false; }
  std::string Usage() const override;

  // The file name of a picture: its kind and number, then its title made safe for a file name
  // ("page-1-Paper.png", "popup-216-Conflicts.png").
  static std::string PictureName(const std::string& kind, int number, const std::u16string& title);

 protected:
  std::vector<Action> Actions() override;

 private:
  int Write(const Arguments& args, const CommandReport& report, std::ostream& out);

  Sheets m_sheets;
};
