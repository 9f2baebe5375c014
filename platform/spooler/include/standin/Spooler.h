// Test and tool control of the stand-in spooler: ports, restricted users, the execution context
// and the jobs it has printed. Not a platform API. Everything here is kept in the registry of the
// system root, so another process of the same root sees it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "windef.h"

namespace standin {

struct SpoolerPort {
  std::u16string name;         // "LPT1:", "IP_10.1.2.3", "C:\out\plot.prn", ...
  std::u16string monitorName;  // PORT_INFO_2W.pMonitorName, e.g. "Local Port", "TCPMON.DLL"
  std::u16string description;  // PORT_INFO_2W.pDescription, e.g. "Standard TCP/IP Port"
  DWORD portType = 1;          // PORT_TYPE_WRITE
  // Values the port's monitor keeps for it under HKEY_LOCAL_MACHINE
  // "SYSTEM\CurrentControlSet\Control\Print\Monitors\<monitorName>\Ports\<name>", as REG_SZ
  // ("IPAddress", "HostName", ...); written only when there are any.
  std::vector<std::pair<std::u16string, std::u16string>> monitorValues;
};

// Adds or replaces a port of the local machine (empty server) or of a print server ("srv" or
// "\\srv"). False when the registry cannot be written or the name is empty.
bool AddSpoolerPort(const SpoolerPort& port, const std::u16string& server = u"");
bool DeleteSpoolerPort(const std::u16string& portName, const std::u16string& server = u"");

// A restricted user may print but not administer: opening a printer for anything beyond use,
// writing printer data, adding printers, drivers and forms are denied with ERROR_ACCESS_DENIED.
void SetRestrictedUser(const std::u16string& userName, bool restricted);
bool IsRestrictedUser(const std::u16string& userName);

// The name of the printer a handle is open on (empty when the handle is no printer's), for the
// stand-in's driver libraries.
std::u16string PrinterNameOfHandle(HANDLE printer);

// What GetPrintExecutionData answers in this process (default: the application itself).
void SetPrintExecutionData(DWORD context, DWORD clientProcessId);

// The most bytes one WritePrinter call of this process takes, as a device that accepts only part
// of what it is given; 0 (the default) takes every byte.
void SetSpoolerWriteLimit(DWORD bytes);

enum class SpoolerJobState : DWORD { Spooling = 0, Printed = 1, Aborted = 2 };

struct SpoolerJob {
  DWORD id = 0;
  std::u16string printerName;
  std::u16string documentName;
  std::u16string userName;
  std::u16string datatype;
  std::u16string machineName;  // "\\" and the name of the submitting machine
  SYSTEMTIME submitted = {};   // when the job was started, UTC
  // Where the job's bytes are: the output file named by the document or the port, or for a port
  // with a device behind it the file that stands in for the device, "C:\ports\<port>.prn" (this
  // machine has no device; the next job to the port replaces it); else the spool file
  // "C:\Windows\System32\spool\PRINTERS\<id>.SPL" while the job spools, and after it printed
  // when the printer keeps printed jobs (PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS). Empty when the job
  // failed or was aborted, for a job on the port "FILE:" that names no file, and for a job on the
  // discarding port "NUL:", which counts its bytes and keeps none.
  std::u16string outputPath;
  DWORD pages = 0;
  ULONGLONG bytes = 0;  // counted in 64 bits: a job may pass 4 GiB
  SpoolerJobState state = SpoolerJobState::Spooling;
};

// The spooler holds a job's record while the job spools, and after it printed when the printer
// keeps printed jobs; once a job is over it lets the record go otherwise, as the platform's spooler
// does (GetJobW then no longer finds it). These calls also answer the jobs this process saw end, as
// they ended, so that the process that printed a job can tell what became of it.
std::optional<SpoolerJob> FindSpoolerJob(DWORD jobId);
// What the spooler does as it starts, again: a job whose process ended while it spooled (killed,
// crashed) is taken for aborted, its spool file removed and its record let go.
// Each process does this once for its system root before its first job.
void RestartSpooler();
// The printer's jobs, oldest first.
std::vector<SpoolerJob> SpoolerJobsOf(const std::u16string& printerName);
// The bytes of a job's output; empty when the job or its output is missing.
std::vector<BYTE> ReadSpoolerJobOutput(DWORD jobId);

}  // namespace standin
