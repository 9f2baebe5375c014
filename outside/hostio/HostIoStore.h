// The library's side of the simulated printers: reads a queue's printer and records the calls.
#pragma once

#include <optional>
#include <string>

#include "standin/HostIo.h"

namespace standin::hostio {

class HostIoStore {
 public:
  static std::optional<HostIoPrinter> Find(const std::u16string& queueName);
  static void RecordContext(const std::u16string& queueName, const std::u16string& protocol, DWORD connection);
  static void RecordTimeout(const std::u16string& queueName, DWORD timeout);
  static void RecordQuery(const std::u16string& queueName, HostIoCall call);
};

}  // namespace standin::hostio
