// Ports of the local machine and of print servers.
#include "ApiResult.h"
#include "PortStore.h"
#include "RecordPacker.h"
#include "SpoolerPaths.h"
#include "winspool.h"

using namespace spooler;

namespace {

// The platform's answer for a print server that cannot be reached.
constexpr DWORD kServerUnavailable = 1722;

}  // namespace

extern "C" {

// Resolves the server, takes its ports from PortStore::List and packs them as names only (level 1)
// or with monitor, description and type (level 2). The count is zeroed as soon as both output
// pointers are known to be there, and set again only after packing has succeeded, so a failure
// past that point reports no ports.
BOOL WINAPI EnumPortsW(LPCWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return GuardedQuery([&]() -> BOOL {
    if (!pcbNeeded || !pcReturned) return FailWith(ERROR_INVALID_PARAMETER);
    *pcReturned = 0;
    // A name that cannot be parsed and a well-formed name of an unknown server are told apart: the
    // first gives ERROR_INVALID_NAME, the second the unavailable status below.
    std::optional<std::u16string> server = ParseServerName(pName);
    if (!server) return FailWith(ERROR_INVALID_NAME);
    std::optional<std::vector<standin::SpoolerPort>> ports = PortStore::List(*server);
    if (!ports) return FailWith(kServerUnavailable);
    // Stays the answer for a level other than 1 and 2; it is reported only once the server has
    // been found.
    DWORD status = ERROR_INVALID_LEVEL;
    if (Level == 1) {
      status = PackRecords<PORT_INFO_1W>(
          pPort, cbBuf, pcbNeeded, ports->size(),
          [&](size_t i, auto& info, RecordPacker& pack) { info.pName = pack.String((*ports)[i].name); });
    } else if (Level == 2) {
      status = PackRecords<PORT_INFO_2W>(pPort, cbBuf, pcbNeeded, ports->size(),
                                         [&](size_t i, auto& info, RecordPacker& pack) {
                                           const standin::SpoolerPort& port = (*ports)[i];
                                           info.pPortName = pack.String(port.name);
                                           info.pMonitorName = pack.String(port.monitorName);
                                           info.pDescription = pack.String(port.description);
                                           info.fPortType = port.portType;
                                           info.Reserved = 0;
                                         });
    }
    if (status != ERROR_SUCCESS) return FailWith(status);
    *pcReturned = static_cast<DWORD>(ports->size());
    return TRUE;
  });
}

}  // extern "C"
