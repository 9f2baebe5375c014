// The stand-in host-I/O library: answers for the simulated printer of the queue a context names.
// Every answer is one allocation that QXDTSTAT_ReleaseMemory frees.
#include <ocellink.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "HostIoStore.h"

namespace {

using standin::hostio::HostIoStore;

constexpr DWORD kContextMagic = 0x54435851;  // "QXCT"

// What a caller's opaque handle points to. The magic value marks it as one of this library's
// contexts, and a time-out of 0 means that no limit applies.
struct Context {
  DWORD magic = kContextMagic;
  std::u16string queueName;
  std::string protocol;
  DWORD connection = 0;
  DWORD timeoutMicroseconds = 0;
};

// The library's own log file, which the stand-in does not write; the callback always hears.
bool g_logFileEnabled = true;
// One callback serves the whole library, whichever context a message comes from.
QXDTSTAT_LOG_CALLBACK g_logCallback = nullptr;

// The text passed on belongs to the message string, so a callback that wants to keep it must copy
// it before returning.
void Log(DWORD level, const std::string& message) {
  if (g_logCallback != nullptr) g_logCallback(level, message.c_str());
}

Context* ContextOf(void* handle) {
  auto* context = static_cast<Context*>(handle);
  // The check reads through the pointer, so a handle must be null or point to readable memory.
  // Callers turn the null result into QXDTSTAT_ERROR_ARGUMENT.
  return context != nullptr && context->magic == kContextMagic ? context : nullptr;
}

std::string Utf8(const std::u16string& text) {
  // WideCharToMultiByte fails on a length of 0, so empty text is answered here. The explicit
  // length used below keeps the terminator out of the measured size.
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::u16string Wide(const char* utf8) {
  // With -1 as the length the size includes the terminator: "P1" measures 3. The last line cuts
  // that off again. A failed conversion measures 0 and gives an empty string.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::u16string out(size > 0 ? size : 0, u'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), size);
  return out.substr(0, out.find(u'\0'));
}

// The printer of the context, or the reason it does not answer this query.
DWORD Ask(Context* context, standin::HostIoCall call, standin::HostIoPrinter& printer) {
  // Counted before anything can fail, so the journal also shows queries that got no answer.
  HostIoStore::RecordQuery(context->queueName, call);
  // The printer is read anew for each query, so a changed or removed definition takes effect on
  // contexts that already exist.
  auto found = HostIoStore::Find(context->queueName);
  if (!found) {
    // A queue whose printer is off, away or on a port that cannot answer: the driver goes on with
    // its data file, so this is the machine's state rather than a fault.
    Log(QXDTSTAT_LOG_WARNING, "No printer answers on queue " + Utf8(context->queueName));
    return QXDTSTAT_ERROR_NO_PRINTER;
  }
  // Nothing waits here; the two durations are only compared. An answer time of 5 ms is 5000
  // microseconds, which fails a time-out of 4000 but meets one of 5000. The product is widened
  // because it would overflow a DWORD from 4294968 ms on.
  if (context->timeoutMicroseconds != 0 &&
      static_cast<unsigned long long>(found->answerMilliseconds) * 1000 > context->timeoutMicroseconds) {
    Log(QXDTSTAT_LOG_WARNING, "Printer did not answer within the time-out");
    return QXDTSTAT_ERROR_TIMEOUT;
  }
  // failingCalls is a set of bits, one call's bit being tested here. A time-out is reported first
  // when both apply.
  if (found->failingCalls & call) {
    Log(QXDTSTAT_LOG_ERROR, "Printer reported an error");
    return QXDTSTAT_ERROR_DEVICE;
  }
  printer = *found;
  return QXDTSTAT_OK;
}

// Copies a text into the answer's block and returns where it lies; null for an empty text.
const char* Store(char*& cursor, const std::string& text) {
  if (text.empty()) return nullptr;
  // Copies the terminator too. There is no bounds check, so the caller must have reserved size() +
  // 1 bytes for each text it stores.
  std::memcpy(cursor, text.c_str(), text.size() + 1);
  const char* stored = cursor;
  cursor += text.size() + 1;
  return stored;
}

}  // namespace

extern "C" {

DECLSPEC_EXPORT DWORD QXDTSTAT_CreateContext(const char* protocol, const char* queueNameUtf8, DWORD connection,
                                             void** context) {
  if (protocol == nullptr || queueNameUtf8 == nullptr || context == nullptr) return QXDTSTAT_ERROR_ARGUMENT;
  *context = nullptr;
  // The output is already null at this point, so every failure from here on leaves the caller
  // without a stale handle.
  if (connection != QXDTSTAT_CONNECTION_LOCAL && connection != QXDTSTAT_CONNECTION_REMOTE)
    return QXDTSTAT_ERROR_ARGUMENT;
  const std::u16string queueName = Wide(queueNameUtf8);
  HostIoStore::RecordContext(queueName, Wide(protocol), connection);
  auto printer = HostIoStore::Find(queueName);
  // Only a printer set to fail this call refuses it. A queue with no printer still gets its
  // context, and the queries made with it then return QXDTSTAT_ERROR_NO_PRINTER.
  if (printer && (printer->failingCalls & standin::HostIoCreateContext)) {
    Log(QXDTSTAT_LOG_ERROR, std::string("Cannot reach queue ") + queueNameUtf8);
    return QXDTSTAT_ERROR_DEVICE;
  }
  auto* created = new (std::nothrow) Context;
  if (created == nullptr) return QXDTSTAT_ERROR_MEMORY;
  created->queueName = queueName;
  created->protocol = protocol;
  created->connection = connection;
  *context = created;
  Log(QXDTSTAT_LOG_TRACE, std::string("Context created for ") + queueNameUtf8 + " over " + protocol);
  return QXDTSTAT_OK;
}

// Release answers before deleting their context: QXDTSTAT_ReleaseMemory demands a valid handle,
// though the answers are separate allocations.
DECLSPEC_EXPORT DWORD QXDTSTAT_DeleteContext(void* handle) {
  Context* context = ContextOf(handle);
  if (context == nullptr) return QXDTSTAT_ERROR_ARGUMENT;
  context->magic = 0;
  delete context;
  return QXDTSTAT_OK;
}

DECLSPEC_EXPORT DWORD QXDTSTAT_SetContextTimeout(void* handle, DWORD timeout) {
  Context* context = ContextOf(handle);
  if (context == nullptr) return QXDTSTAT_ERROR_ARGUMENT;
  // Journalled before the failure test, so a refused time-out is recorded as well, while the
  // context keeps its previous one.
  HostIoStore::RecordTimeout(context->queueName, timeout);
  auto printer = HostIoStore::Find(context->queueName);
  if (printer && (printer->failingCalls & standin::HostIoSetTimeout)) return QXDTSTAT_ERROR_DEVICE;
  context->timeoutMicroseconds = timeout;
  return QXDTSTAT_OK;
}

DECLSPEC_EXPORT DWORD QXDTSTAT_GetPrinterMediaStatus(void* handle, QXDTSTAT_MEDIA_STATUS** first, DWORD* count, DWORD,
                                                     DWORD) {
  Context* context = ContextOf(handle);
  if (context == nullptr || first == nullptr || count == nullptr) return QXDTSTAT_ERROR_ARGUMENT;
  *first = nullptr;
  *count = 0;
  standin::HostIoPrinter printer;
  if (DWORD result = Ask(context, standin::HostIoMediaStatus, printer)) return result;
  // A printer without inputs is a success with a null list and a count of 0, leaving nothing to
  // release.
  if (printer.inputs.empty()) return QXDTSTAT_OK;

  // Records first, then their texts, in one block.
  size_t size = printer.inputs.size() * sizeof(QXDTSTAT_MEDIA_STATUS);
  // The 2 covers both terminators: "A4" and "Roll" need 2 + 4 + 2 = 8 bytes. An empty text is
  // stored as null and leaves its byte unused. The sizes must come from the same Utf8 conversion
  // as the stored texts.
  for (const standin::HostIoInput& input : printer.inputs)
    size += Utf8(input.mediaId).size() + Utf8(input.name).size() + 2;
  auto* block = static_cast<char*>(std::calloc(1, size));
  if (block == nullptr) return QXDTSTAT_ERROR_MEMORY;
  auto* records = reinterpret_cast<QXDTSTAT_MEDIA_STATUS*>(block);
  // Texts follow the last record because characters need no alignment, whereas records placed
  // after texts of odd lengths could be misaligned.
  char* texts = block + printer.inputs.size() * sizeof(QXDTSTAT_MEDIA_STATUS);
  for (size_t index = 0; index < printer.inputs.size(); ++index) {
    const standin::HostIoInput& input = printer.inputs[index];
    QXDTSTAT_MEDIA_STATUS& record = records[index];
    record.cbSize = sizeof(QXDTSTAT_MEDIA_STATUS);
    // The links stay inside the block, so the list can be walked by pNext or by index, and
    // releasing the first record frees all of it.
    record.pNext = index + 1 < printer.inputs.size() ? &records[index + 1] : nullptr;
    record.dwInputKind = input.inputKind;
    record.dwStatus = input.status;
    record.lInputIndex = input.inputIndex;
    record.pszMediaId = Store(texts, Utf8(input.mediaId));
    record.pszName = Store(texts, Utf8(input.name));
    record.dwWidth = input.width;
    record.dwLength = input.length;
    record.dwCalibrationState = input.calibration;
  }
  *first = records;
  *count = static_cast<DWORD>(printer.inputs.size());
  Log(QXDTSTAT_LOG_TRACE, "Media status of " + std::to_string(*count) + " inputs");
  return QXDTSTAT_OK;
}

#ifndef OCELLINK_WITHOUT_PRINTER_INFO
DECLSPEC_EXPORT DWORD QXDTSTAT_GetPrinterInfo(void* handle, QXDTSTAT_PRINTER_INFO** info, DWORD* count, DWORD, DWORD) {
  Context* context = ContextOf(handle);
  if (context == nullptr || info == nullptr || count == nullptr) return QXDTSTAT_ERROR_ARGUMENT;
  *info = nullptr;
  *count = 0;
  standin::HostIoPrinter printer;
  if (DWORD result = Ask(context, standin::HostIoPrinterInfo, printer)) return result;
  const std::string model = Utf8(printer.model);
  auto* block = static_cast<char*>(std::calloc(1, sizeof(QXDTSTAT_PRINTER_INFO) + model.size() + 1));
  if (block == nullptr) return QXDTSTAT_ERROR_MEMORY;
  auto* record = reinterpret_cast<QXDTSTAT_PRINTER_INFO*>(block);
  record->cbSize = sizeof(QXDTSTAT_PRINTER_INFO);
  char* text = block + sizeof(QXDTSTAT_PRINTER_INFO);
  // Copied directly rather than through Store, so an empty model gives an empty string here and
  // not null.
  std::memcpy(text, model.c_str(), model.size() + 1);
  record->pszModelName = text;
  *info = record;
  *count = 1;
  return QXDTSTAT_OK;
}
#endif

DECLSPEC_EXPORT DWORD QXDTSTAT_ReleaseMemory(void* handle, void* record) {
  if (ContextOf(handle) == nullptr) return QXDTSTAT_ERROR_ARGUMENT;
  // Expects the pointer a query handed out, not a later record of the list, which lies inside the
  // same allocation. Null is accepted and does nothing.
  std::free(record);
  return QXDTSTAT_OK;
}

DECLSPEC_EXPORT DWORD QXDTSTAT_LogEnable(DWORD enable) {
  g_logFileEnabled = enable != 0;
  return QXDTSTAT_OK;
}

DECLSPEC_EXPORT DWORD QXDTSTAT_LogRegisterCallback(QXDTSTAT_LOG_CALLBACK callback) {
  // Replaces the previous callback; null turns the messages off.
  g_logCallback = callback;
  return QXDTSTAT_OK;
}

}  // extern "C"
