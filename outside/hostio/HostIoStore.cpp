/*
 * Keeps each simulated printer in the registry under one key per queue, so its state lives outside
 * the memory of whoever sets it up or queries it. SetHostIoPrinter writes the definition and its
 * numbered Inputs entries, and Find reads them back. The Record functions add to a Journal key
 * beside Inputs, which HostIoJournalOf returns. Both sides build their paths with PrinterKey and
 * InputKey, so a change of layout there reaches readers and writers alike.
 */
#include "HostIoStore.h"

#include <windows.h>
#include <winreg.h>

#include "standin/MachineKey.h"

namespace standin::hostio {

namespace {

constexpr WCHAR kPrintersKey[] = u"SOFTWARE\\OcelStandin\\HostIo";

// A queue name may hold backslashes ("\\server\P1"), a key name may not.
std::u16string PrinterKey(const std::u16string& queueName) {
  // Left in place, each backslash would start another key level. "\\server\P1" becomes
  // "//server/P1", a single level.
  std::u16string name = queueName;
  for (char16_t& c : name) {
    if (c == u'\\') c = u'/';
  }
  return std::u16string(kPrintersKey) + u"\\" + name;
}

// Builds the decimal digits from the last to the first: 12 puts down "2", then "1" before it. The
// end test follows the insertion, so index 0 still gives "0".
std::u16string InputKey(const std::u16string& printerKey, size_t index) {
  std::u16string number;
  for (size_t value = index;; value /= 10) {
    number.insert(number.begin(), static_cast<char16_t>(u'0' + value % 10));
    if (value < 10) break;
  }
  return printerKey + u"\\Inputs\\" + number;
}

}  // namespace

std::optional<HostIoPrinter> HostIoStore::Find(const std::u16string& queueName) {
  const std::u16string path = PrinterKey(queueName);
  MachineKey key(path, false);
  // The key's existence proves no printer: recording a call for a queue that was never set up
  // creates its Journal key, and with it this parent. Only the Defined value tells the two apart.
  if (!key || key.Number(u"Defined") == 0) return std::nullopt;
  HostIoPrinter printer;
  printer.model = key.Text(u"Model");
  printer.failingCalls = key.Number(u"FailingCalls");
  printer.answerMilliseconds = key.Number(u"AnswerMilliseconds");
  const DWORD count = key.Number(u"InputCount");
  for (size_t index = 0; index < count; ++index) {
    MachineKey entry(InputKey(path, index), false);
    // The first entry that cannot be opened ends the list, so the result may hold fewer inputs
    // than InputCount says, but never one with a gap before it.
    if (!entry) break;
    HostIoInput input;
    input.inputKind = entry.Number(u"InputKind");
    // Reverses the cast in SetHostIoPrinter: -1 is stored as 0xFFFFFFFF and comes back as -1.
    input.inputIndex = static_cast<LONG>(entry.Number(u"InputIndex"));
    input.status = entry.Number(u"Status");
    input.mediaId = entry.Text(u"MediaId");
    input.name = entry.Text(u"Name");
    input.width = entry.Number(u"Width");
    input.length = entry.Number(u"Length");
    input.calibration = entry.Number(u"Calibration");
    printer.inputs.push_back(input);
  }
  return printer;
}

void HostIoStore::RecordContext(const std::u16string& queueName, const std::u16string& protocol, DWORD connection) {
  MachineKey key(PrinterKey(queueName) + u"\\Journal", true);
  if (!key) return;
  // The count grows with each context, while protocol and connection keep only the latest one's
  // values.
  key.Put(u"Contexts", key.Number(u"Contexts") + 1);
  key.Put(u"Protocol", protocol);
  key.Put(u"Connection", connection);
}

void HostIoStore::RecordTimeout(const std::u16string& queueName, DWORD timeout) {
  MachineKey key(PrinterKey(queueName) + u"\\Journal", true);
  if (key) key.Put(u"Timeout", timeout);
}

void HostIoStore::RecordQuery(const std::u16string& queueName, HostIoCall call) {
  MachineKey key(PrinterKey(queueName) + u"\\Journal", true);
  if (!key) return;
  LPCWSTR name = call == HostIoPrinterInfo ? u"InfoQueries" : u"MediaQueries";
  key.Put(name, key.Number(name) + 1);
}

}  // namespace standin::hostio

namespace standin {

bool SetHostIoPrinter(const std::u16string& queueName, const HostIoPrinter& printer) {
  if (queueName.empty()) return false;
  const std::u16string path = hostio::PrinterKey(queueName);
  // Entries of an earlier definition with more inputs would otherwise stay behind. The result is
  // ignored because a first definition has nothing to delete. Journal lies outside this tree, so
  // its counts survive a redefinition.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (path + u"\\Inputs").c_str());
  MachineKey key(path, true);
  if (!key) return false;
  bool written = key.Put(u"Defined", 1) && key.Put(u"Model", printer.model) &&
                 key.Put(u"FailingCalls", printer.failingCalls) &&
                 key.Put(u"AnswerMilliseconds", printer.answerMilliseconds) &&
                 key.Put(u"InputCount", static_cast<DWORD>(printer.inputs.size()));
  for (size_t index = 0; written && index < printer.inputs.size(); ++index) {
    const HostIoInput& input = printer.inputs[index];
    MachineKey entry(hostio::InputKey(path, index), true);
    written = entry && entry.Put(u"InputKind", input.inputKind) &&
              entry.Put(u"InputIndex", static_cast<DWORD>(input.inputIndex)) && entry.Put(u"Status", input.status) &&
              entry.Put(u"MediaId", input.mediaId) && entry.Put(u"Name", input.name) &&
              entry.Put(u"Width", input.width) && entry.Put(u"Length", input.length) &&
              entry.Put(u"Calibration", input.calibration);
  }
  return written;
}

std::optional<HostIoPrinter> FindHostIoPrinter(const std::u16string& queueName) {
  return hostio::HostIoStore::Find(queueName);
}

bool RemoveHostIoPrinter(const std::u16string& queueName) {
  // Takes the inputs and the journal along with the printer. A queue without a key gives false.
  return RegDeleteTreeW(HKEY_LOCAL_MACHINE, hostio::PrinterKey(queueName).c_str()) == ERROR_SUCCESS;
}

HostIoJournal HostIoJournalOf(const std::u16string& queueName) {
  HostIoJournal journal;
  MachineKey key(hostio::PrinterKey(queueName) + u"\\Journal", false);
  if (!key) return journal;
  journal.contexts = key.Number(u"Contexts");
  journal.mediaQueries = key.Number(u"MediaQueries");
  journal.infoQueries = key.Number(u"InfoQueries");
  journal.protocol = key.Text(u"Protocol");
  journal.connection = key.Number(u"Connection");
  journal.timeout = key.Number(u"Timeout");
  return journal;
}

}  // namespace standin
