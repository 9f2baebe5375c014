// The ports of the local machine and of print servers: name, monitor, description and type,
// kept as values of the server's "Ports" key (port names may hold backslashes). A machine starts
// with the platform's local ports, the discarding port "NUL:" among them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standin/Spooler.h"

namespace spooler {

class PortStore {
 public:
  // The ports of a server; nullopt for a print server this machine does not know.
  static std::optional<std::vector<standin::SpoolerPort>> List(const std::u16string& server);
  static std::optional<standin::SpoolerPort> Find(const std::u16string& server, const std::u16string& portName);
  // Makes the server known with its default ports (no-op when known already).
  static bool EnsureServer(const std::u16string& server);
  static bool Add(const std::u16string& server, const standin::SpoolerPort& port);
  static bool Remove(const std::u16string& server, const std::u16string& portName);

  // A port whose name is a file path ("C:\out\plot.prn", "\\host\share\file"): jobs land there.
  static bool IsFilePort(const std::u16string& portName);
  // The port that takes a job's bytes and keeps none ("NUL:"): its jobs count their bytes only.
  static bool IsDiscardingPort(const std::u16string& portName);
  // A port whose bytes go to a device (a TCP/IP, WSD, USB, parallel or serial port): this machine
  // has none behind it, so its jobs are kept in a file of the root that stands in for the device,
  // replaced by each whole job, rather than dropped as if printed.
  static bool IsDevicePort(const std::u16string& portName);
  // "C:\ports\<port name>.prn", the characters a file name may not hold replaced by "_".
  static std::u16string DeviceFile(const std::u16string& portName);
};

}  // namespace spooler
