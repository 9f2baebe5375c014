/*
 * Keeps each printer as a registry key whose values are the fields of a PrinterRecord. WriteValues
 * and Load use the same value names and must change together. Create and Update both write through
 * WriteValues, but Create insists on a new key and Update on an existing one. FromInfo2 turns a
 * caller's PRINTER_INFO_2W into a record without storing it, and ReportedAttributes adds on the
 * way out the connection bits that FromInfo2 strips on the way in.
 */
#include "PrinterStore.h"

#include "ApiResult.h"
#include "SpoolerKey.h"

namespace spooler {
namespace {

// A devmode's public part says how long it is with its private part (dmSize + dmDriverExtra).
size_t DevmodeLength(const DEVMODEW* devmode) {
  // A null devmode has length 0. With dmSize 220 and dmDriverExtra 1000 the result is 1220.
  return devmode ? static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra : 0;
}

// Every value of the record into the printer's key; the first error, or ERROR_SUCCESS.
LONG WriteValues(SpoolerKey& key, const PrinterRecord& record) {
  LONG status = ERROR_SUCCESS;
  // The argument is evaluated before keep runs, so the remaining values are still written after
  // one fails; only the first error is kept.
  auto keep = [&status](LONG result) {
    if (status == ERROR_SUCCESS) status = result;
  };
  keep(key.WriteString(u"Name", record.name));
  keep(key.WriteString(u"Share Name", record.shareName));
  keep(key.WriteString(u"Port", record.portName));
  keep(key.WriteString(u"Printer Driver", record.driverName));
  keep(key.WriteString(u"Description", record.comment));
  keep(key.WriteString(u"Location", record.location));
  keep(key.WriteString(u"Separator File", record.separatorFile));
  keep(key.WriteString(u"Print Processor", record.printProcessor));
  keep(key.WriteString(u"Datatype", record.datatype));
  keep(key.WriteString(u"Parameters", record.parameters));
  keep(key.WriteDword(u"Attributes", record.attributes));
  keep(key.WriteDword(u"Priority", record.priority));
  keep(key.WriteDword(u"Default Priority", record.defaultPriority));
  keep(key.WriteDword(u"StartTime", record.startTime));
  keep(key.WriteDword(u"UntilTime", record.untilTime));
  keep(key.WriteDword(u"Status", record.status));
  if (!record.devmode.empty()) {
    keep(key.Write(u"Default DevMode", REG_BINARY, record.devmode.data(), static_cast<DWORD>(record.devmode.size())));
  }
  return status;
}

}  // namespace

bool PrinterStore::Exists(const PrinterLocation& location) { return SpoolerKey::Exists(PrinterKey(location)); }

// Gives nothing only when the printer's key cannot be opened. A missing value gets a default, so a
// key with few values still loads, under the name from its location if "Name" is absent.
std::optional<PrinterRecord> PrinterStore::Load(const PrinterLocation& location) {
  std::optional<SpoolerKey> key = SpoolerKey::Open(PrinterKey(location));
  if (!key) return std::nullopt;
  key->Load();
  PrinterRecord record;
  record.name = key->StringOr(u"Name", location.printer);
  record.shareName = key->StringOr(u"Share Name", u"");
  record.portName = key->StringOr(u"Port", u"");
  record.driverName = key->StringOr(u"Printer Driver", u"");
  record.comment = key->StringOr(u"Description", u"");
  record.location = key->StringOr(u"Location", u"");
  record.separatorFile = key->StringOr(u"Separator File", u"");
  record.printProcessor = key->StringOr(u"Print Processor", u"");
  record.datatype = key->StringOr(u"Datatype", u"RAW");
  record.parameters = key->StringOr(u"Parameters", u"");
  record.attributes = key->DwordOr(u"Attributes", 0);
  // The same default that FromInfo2 gives a caller who leaves the priority at 0.
  record.priority = key->DwordOr(u"Priority", 1);
  record.defaultPriority = key->DwordOr(u"Default Priority", 0);
  record.startTime = key->DwordOr(u"StartTime", 0);
  record.untilTime = key->DwordOr(u"UntilTime", 0);
  record.status = key->DwordOr(u"Status", 0);
  // The size is checked first because DevmodeLength reads fields of the structure. The length it
  // states must then equal the stored bytes: 1220 stated and 1220 stored is taken, 1220 stated and
  // 1100 stored is ignored, leaving the record's devmode empty.
  if (std::optional<RegistryValue> devmode = key->Read(u"Default DevMode");
      devmode && devmode->data.size() >= sizeof(DEVMODEW) &&
      DevmodeLength(reinterpret_cast<const DEVMODEW*>(devmode->data.data())) == devmode->data.size()) {
    record.devmode = devmode->data;
  }
  return record;
}

DWORD PrinterStore::Create(const PrinterLocation& location, const PrinterRecord& record) {
  const std::u16string path = PrinterKey(location);
  LONG error = ERROR_SUCCESS;
  bool created = false;
  // One call both looks for the key and makes it, and created tells which happened, so no separate
  // Exists check is needed.
  std::optional<SpoolerKey> key = SpoolerKey::Create(path, &error, &created);
  if (!key) return static_cast<DWORD>(error);
  // Returns before anything is written, so the printer already there keeps its values.
  if (!created) return ERROR_PRINTER_ALREADY_EXISTS;
  // A printer is made whole or not at all: a value that cannot be written, out of memory
  // included, takes the new key away again.
  const DWORD status = GuardedStatus([&]() -> DWORD {
    LONG result = WriteValues(*key, record);
    // The data key is made only once every value is in. With it, listing the flat data of a new
    // printer finds an empty key instead of a missing one.
    if (result == ERROR_SUCCESS && !SpoolerKey::Create(path + u"\\" + kPrinterDriverDataKey, &error)) result = error;
    return static_cast<DWORD>(result);
  });
  if (status != ERROR_SUCCESS) {
    // Our own key is closed before its tree is deleted. The deletion's result is not looked at, so
    // the caller gets the error that stopped the creation.
    key.reset();
    SpoolerKey::DeleteTree(path);
  }
  return status;
}

DWORD PrinterStore::Update(const PrinterLocation& location, const PrinterRecord& record) {
  // Opens and never creates, so an update cannot bring a deleted printer back. Unlike in Create,
  // values written before an error stay.
  std::optional<SpoolerKey> key = SpoolerKey::Open(PrinterKey(location));
  if (!key) return ERROR_INVALID_PRINTER_NAME;
  return static_cast<DWORD>(WriteValues(*key, record));
}

DWORD PrinterStore::Delete(const PrinterLocation& location) {
  LONG status = SpoolerKey::DeleteTree(PrinterKey(location));
  // Only the missing key is translated, into the error callers expect for an unknown printer;
  // other errors pass through.
  return status == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : static_cast<DWORD>(status);
}

// Loads every printer of each server it knows, so the cost grows with their number.
std::vector<PrinterLocation> PrinterStore::UsingDriver(const std::u16string& driverName) {
  // The list starts with the empty server name, so that root is searched even when the key of
  // servers cannot be opened.
  std::vector<std::u16string> servers{u""};
  if (std::optional<SpoolerKey> reached = SpoolerKey::Open(ServersKey())) {
    for (std::u16string& server : reached->SubKeyNames()) servers.push_back(std::move(server));
  }
  std::vector<PrinterLocation> users;
  for (const std::u16string& server : servers) {
    std::optional<SpoolerKey> printers = SpoolerKey::Open(PrintRootKey(server) + u"\\Printers");
    // A server without a Printers key has nothing to report and does not end the search.
    if (!printers) continue;
    for (const std::u16string& name : printers->SubKeyNames()) {
      const PrinterLocation location{server, name};
      std::optional<PrinterRecord> record = Load(location);
      // A printer deleted between the listing and its Load gives no record and is skipped. Driver
      // names are compared without regard to case.
      if (record && EqualsIgnoreCase(record->driverName, driverName)) users.push_back(location);
    }
  }
  return users;
}

PrinterRecord PrinterStore::FromInfo2(const PRINTER_INFO_2W& info) {
  PrinterRecord record;
  record.name = TextOf(info.pPrinterName);
  record.shareName = TextOf(info.pShareName);
  record.portName = TextOf(info.pPortName);
  record.driverName = TextOf(info.pDriverName);
  record.comment = TextOf(info.pComment);
  record.location = TextOf(info.pLocation);
  record.separatorFile = TextOf(info.pSepFile);
  record.printProcessor = TextOf(info.pPrintProcessor);
  // A null and an empty datatype both become RAW, the default Load uses too.
  record.datatype = info.pDatatype && *info.pDatatype ? TextOf(info.pDatatype) : u"RAW";
  record.parameters = TextOf(info.pParameters);
  // Where the printer is connected is the spooler's to say, not the caller's.
  record.attributes = info.Attributes & ~(PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_LOCAL);
  record.priority = info.Priority ? info.Priority : 1;
  record.defaultPriority = info.DefaultPriority;
  record.startTime = info.StartTime;
  record.untilTime = info.UntilTime;
  // The length comes from the caller's own fields, so pDevMode must point to that many readable
  // bytes. A null devmode, or one shorter than DEVMODEW, leaves the record's devmode empty, and
  // WriteValues then writes none.
  if (size_t length = DevmodeLength(info.pDevMode); length >= sizeof(DEVMODEW)) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(info.pDevMode);
    record.devmode.assign(bytes, bytes + length);
  }
  return record;
}

// Adds one of the two connection bits according to the location, so the answer does not depend on
// what a caller once passed in.
DWORD PrinterStore::ReportedAttributes(const PrinterLocation& location, const PrinterRecord& record) {
  return record.attributes | (location.IsRemote() ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL);
}

}  // namespace spooler
