// "ocelctl media": the media loaded in a printer's simulated device (rolls and sheets with their
// sizes, media ids, status and calibration, the device's model, failures and time-outs), and the
// media texts the driver shows for them, read the way the driver reads them.
#pragma once

#include <optional>

#include "tools/ocelctl/Verb.h"
#include "standin/HostIo.h"

class MediaVerb : public Verb {
 public:
  std::string Name() const override { return "media"; }
  std::string Summary() const override {
    return "set the media loaded in a printer, show them as the driver reads them";
  }
  std::string Usage() const override;

  // One --input text ("kind=roll,index=1,width=36in,id=6,name=Photo Gloss"); nullopt when it is
  // not understood (the reason in error).
  static std::optional<standin::HostIoInput> ParseInput(const std::string& text, std::string& error);
  // A size in micrometres: "914400", "914400um", "914.4mm", "36in"; nullopt when not a size.
  static std::optional<DWORD> ParseSize(const std::string& text);

 protected:
  std::vector<Action> Actions() override;

 private:
  int Set(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Show(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Clear(const Arguments& args, const CommandReport& report, std::ostream& out);
  // A custom medium into (or out of) the printer's paper list.
  int Custom(const Arguments& args, const CommandReport& report, std::ostream& out);
};
