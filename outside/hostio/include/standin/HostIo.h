// Test and tool control of the stand-in host-I/O library ("ocellink.dll"): the simulated printer
// behind a print queue, its model, the media loaded in its inputs, the calls that fail or time out,
// and what the library was asked. Not a platform API. Kept in the registry of the system root
// (HKEY_LOCAL_MACHINE "SOFTWARE\OcelStandin\HostIo\<queue>"), so the library loaded in another
// process of the same root answers the same.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace standin {

// One input of the simulated printer as its media status record reports it.
struct HostIoInput {
  DWORD inputKind = 3;     // 1 and 2 single inputs, 3 indexed rolls
  LONG inputIndex = 1;     // 1 to 6; -1 as a printer may report its first input
  DWORD status = 0;        // 0x02 loaded, 0x20 protected, 0x40 not available
  std::u16string mediaId;  // decimal id or a custom medium's GUID; empty: none reported
  std::u16string name;     // empty: none reported
  DWORD width = 0;         // micrometres
  DWORD length = 0;        // micrometres, 0 for a roll
  DWORD calibration = 0;
};

// Calls of the library that can be made to fail (bits of HostIoPrinter::failingCalls).
using HostIoCall = DWORD;
inline constexpr HostIoCall HostIoCreateContext = 0x1;
inline constexpr HostIoCall HostIoSetTimeout = 0x2;
inline constexpr HostIoCall HostIoMediaStatus = 0x4;
inline constexpr HostIoCall HostIoPrinterInfo = 0x8;

struct HostIoPrinter {
  std::u16string model;
  std::vector<HostIoInput> inputs;
  DWORD failingCalls = 0;  // HostIoCall bits
  // How long the printer takes to answer; a query whose answer takes longer than the context's
  // time-out fails with a time-out (the stand-in does not wait).
  DWORD answerMilliseconds = 0;
};

// The queue name is the printer name as the driver passes it ("P1", "\\server\P1").
bool SetHostIoPrinter(const std::u16string& queueName, const HostIoPrinter& printer);
std::optional<HostIoPrinter> FindHostIoPrinter(const std::u16string& queueName);
bool RemoveHostIoPrinter(const std::u16string& queueName);

// What the library was asked for one queue.
struct HostIoJournal {
  DWORD contexts = 0;       // contexts created
  DWORD mediaQueries = 0;   // QXDTSTAT_GetPrinterMediaStatus calls
  DWORD infoQueries = 0;    // QXDTSTAT_GetPrinterInfo calls
  std::u16string protocol;  // of the last context
  DWORD connection = 0;     // of the last context: 8 local, 10 remote
  DWORD timeout = 0;        // last time-out set, microseconds
};
HostIoJournal HostIoJournalOf(const std::u16string& queueName);

}  // namespace standin
