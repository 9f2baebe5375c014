/*
 * Turns the bytes of a driver's UI request into the answer of the user's desktop. The registry
 * setting is consulted first, and only its entry-point choice leads on to parsing the request,
 * finding the named library among the printer driver's own files, loading it and calling the
 * export. A request that does not parse, a library that is not found or loaded, and an entry point
 * that is missing or returns null all end as ClosedWithoutData. The setting's writer and reader at
 * the end share one registry value, which carries the choice between calls.
 */
#include "AsyncUIHost.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "standin/AsyncUI.h"
#include "windows.h"
#include "winreg.h"
#include "winspool.h"

namespace spoolss {

namespace {

constexpr char16_t kReplyNamespace[] = u"http://schemas.microsoft.com/2003/print/asyncui/v1/reply";
// ReplyDocument inserts its argument as it stands, so these fixed answers bring their own CDATA
// wrapping.
constexpr char16_t kOk[] = u"<![CDATA[OK]]>";
constexpr char16_t kCancel[] = u"<![CDATA[Cancel]]>";

// The value of attribute `name` of the element starting at `element`, up to the element's end.
std::optional<std::u16string> AttributeOf(const std::u16string& text, size_t element, const std::u16string& name) {
  // The first '>' bounds the search, so an attribute of a later element is not taken for this
  // one's; a '>' inside a quoted value also counts as the end.
  const size_t end = text.find(u'>', element);
  if (end == std::u16string::npos) return std::nullopt;
  // The leading space makes the whole name match: looking for dll does not stop at an attribute
  // called mydll.
  const std::u16string key = u" " + name + u"=\"";
  const size_t at = text.find(key, element);
  if (at == std::u16string::npos || at > end) return std::nullopt;
  const size_t start = at + key.size();
  const size_t close = text.find(u'"', start);
  if (close == std::u16string::npos || close > end) return std::nullopt;
  return text.substr(start, close - start);
}

std::u16string FileNameOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// A library named by a request is a bare file name: never a path that leads out of the driver.
bool IsBareFileName(const std::u16string& name) {
  return !name.empty() && name.find_first_of(u"\\/:") == std::u16string::npos && name != u"." && name != u"..";
}

// Closes a printer handle when it goes out of scope.
struct PrinterCloser {
  void operator()(HANDLE printer) const { ClosePrinter(printer); }
};

}  // namespace

std::optional<AsyncUIRequest> AsyncUIHost::ParseRequest(const std::vector<BYTE>& request) {
  // Whole UTF-16 units only: a request of 7 bytes gives 3 units, and the odd byte is not searched
  // for the terminator.
  const size_t units = request.size() / sizeof(char16_t);
  std::u16string text(units, u'\0');
  if (units > 0) std::memcpy(text.data(), request.data(), units * sizeof(char16_t));
  const size_t terminator = text.find(u'\0');
  // The zero separates text from driver data, so without one there is no telling where the data
  // would start.
  if (terminator == std::u16string::npos) return std::nullopt;
  text.resize(terminator);

  const size_t element = text.find(u"<customData ");
  if (element == std::u16string::npos) return std::nullopt;
  std::optional<std::u16string> library = AttributeOf(text, element, u"dll");
  std::optional<std::u16string> entryPoint = AttributeOf(text, element, u"entrypoint");
  // An empty entry point is refused here, while an empty library name passes and is turned down
  // later by IsBareFileName.
  if (!library || !entryPoint || entryPoint->empty()) return std::nullopt;

  AsyncUIRequest parsed{*library, *entryPoint, {}};
  // A byte offset, not a unit index: with the terminator at unit 100 the data starts at byte 202.
  const size_t dataStart = (terminator + 1) * sizeof(char16_t);
  parsed.data.assign(request.begin() + static_cast<std::ptrdiff_t>(std::min(dataStart, request.size())), request.end());
  // Grows short data only; longer data is kept at its full length.
  if (parsed.data.size() < MinimumDataBytes) parsed.data.resize(MinimumDataBytes, 0);
  return parsed;
}

std::u16string AsyncUIHost::ReplyDocument(const std::u16string& customData) {
  return std::u16string(u"<?xml version=\"1.0\" ?><asyncPrintUIReply xmlns=\"") + kReplyNamespace +
         u"\"><v1><replyCustomUI><customData>" + customData + u"</customData></replyCustomUI></v1></asyncPrintUIReply>";
}

AsyncUIAnswer AsyncUIHost::Answer(const std::u16string& printerName, const std::vector<BYTE>& request) {
  // The fixed answers return before the request is looked at, so even malformed bytes receive
  // them.
  switch (standin::GetAsyncUIReply()) {
    case standin::AsyncUIReply::ReplyOk:
      return {AsyncUIAnswer::Kind::Reply, ReplyDocument(kOk)};
    case standin::AsyncUIReply::ReplyCancel:
      return {AsyncUIAnswer::Kind::Reply, ReplyDocument(kCancel)};
    case standin::AsyncUIReply::CloseWithoutData:
      return {AsyncUIAnswer::Kind::ClosedWithoutData, {}};
    case standin::AsyncUIReply::NoAnswer:
      return {AsyncUIAnswer::Kind::None, {}};
    case standin::AsyncUIReply::RunEntryPoint:
      break;
  }
  std::optional<AsyncUIRequest> parsed = ParseRequest(request);
  if (!parsed) return {AsyncUIAnswer::Kind::ClosedWithoutData, {}};
  return RunEntryPoint(printerName, *parsed);
}

std::optional<std::u16string> AsyncUIHost::DriverLibraryPath(const std::u16string& printerName,
                                                             const std::u16string& library) {
  if (!IsBareFileName(library)) return std::nullopt;
  HANDLE opened = nullptr;
  if (!OpenPrinterW(printerName.c_str(), &opened, nullptr)) return std::nullopt;
  // Owns the handle from here on, so each return below closes it.
  std::unique_ptr<void, PrinterCloser> printer(opened);
  DWORD needed = 0;
  // This call has no buffer and serves only to learn the size; its result is ignored, and a size
  // still at zero means there is nothing to fetch.
  GetPrinterDriverW(printer.get(), nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return std::nullopt;
  std::vector<BYTE> block(needed);
  if (!GetPrinterDriverW(printer.get(), nullptr, 3, block.data(), needed, &needed)) return std::nullopt;
  // The structure's string pointers are read while block is alive, and the names are copied into
  // files.
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(block.data());

  // Only a file the printer's driver installed may run on the user's desktop.
  std::vector<std::u16string> files;
  for (LPCWSTR single : {info->pDriverPath, info->pDataFile, info->pConfigFile, info->pHelpFile}) {
    if (single) files.emplace_back(single);
  }
  // The dependent files are zero-terminated strings in a row, ended by an empty one. Each step
  // skips the name just copied and its zero: after "a.dll" the pointer moves 6 units.
  for (LPCWSTR dependent = info->pDependentFiles; dependent && *dependent; dependent += files.back().size() + 1) {
    files.emplace_back(dependent);
  }
  for (const std::u16string& file : files) {
    // File names are compared without regard to case, and the path returned is built from the
    // driver's entry, not from the request's spelling.
    if (lstrcmpiW(FileNameOf(file).c_str(), library.c_str()) != 0) continue;
    // An entry with a backslash already carries its folder; a bare name gets the driver directory
    // put in front.
    if (file.find(u'\\') != std::u16string::npos) return file;
    WCHAR folder[MAX_PATH] = {};
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof(folder), &needed)) {
      return std::nullopt;
    }
    return std::u16string(folder) + u"\\3\\" + file;
  }
  return std::nullopt;
}

AsyncUIAnswer AsyncUIHost::RunEntryPoint(const std::u16string& printerName, AsyncUIRequest& request) {
  std::optional<std::u16string> path = DriverLibraryPath(printerName, request.library);
  if (!path) return {AsyncUIAnswer::Kind::ClosedWithoutData, {}};
  HMODULE module = LoadLibraryW(path->c_str());
  if (!module) return {AsyncUIAnswer::Kind::ClosedWithoutData, {}};
  std::string entryName;
  // GetProcAddress takes a narrow name, so units outside ASCII become '?'.
  for (char16_t unit : request.entryPoint) entryName.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  using EntryPoint = LPCWSTR(WINAPI*)(LPVOID);
  auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, entryName.c_str())));
  AsyncUIAnswer answer{AsyncUIAnswer::Kind::ClosedWithoutData, {}};
  if (entry) {
    LPCWSTR result = entry(request.data.data());
    // The result may point into the library's own memory, so it must be copied into the reply
    // document before FreeLibrary.
    if (result) answer = {AsyncUIAnswer::Kind::Reply, ReplyDocument(result)};
  }
  FreeLibrary(module);
  return answer;
}

}  // namespace spoolss

namespace standin {

namespace {
constexpr char16_t kSettingKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\AsyncUI";
constexpr char16_t kSettingValue[] = u"Reply";
}  // namespace

void SetAsyncUIReply(AsyncUIReply reply) {
  HKEY key = nullptr;
  // On failure the function returns silently and any earlier setting stays in force.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  const DWORD value = static_cast<DWORD>(reply);
  RegSetValueExW(key, kSettingValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

AsyncUIReply GetAsyncUIReply() {
  HKEY key = nullptr;
  // Without the key, as when nothing was ever set, the default is to run the entry point.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return AsyncUIReply::RunEntryPoint;
  }
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS read = RegQueryValueExW(key, kSettingValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // A value of another type or beyond the last enumerator falls back to the default, so the cast
  // below yields a declared enumerator. An enumerator added after NoAnswer needs this bound moved.
  if (read != ERROR_SUCCESS || type != REG_DWORD || value > static_cast<DWORD>(AsyncUIReply::NoAnswer)) {
    return AsyncUIReply::RunEntryPoint;
  }
  return static_cast<AsyncUIReply>(value);
}

}  // namespace standin
