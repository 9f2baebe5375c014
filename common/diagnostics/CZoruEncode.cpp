// Builds one log record.
#include "common/diagnostics/CZoruEncode.h"

#include <strsafe.h>

#include <iterator>

#include "common/diagnostics/ZLog.h"

namespace {

// The position is the module id, so reordering the names would relabel the records: 3 gives
// "CommonRenderExtn".
constexpr LPCWSTR kModuleNames[] = {u"FilterUI", u"Presentation", u"UIPlugin", u"CommonRenderExtn",
                                    u"QXPrint",  u"PSRender",     u"XPSRender"};

// Pairs one category bit of the flags with the text written for it.
struct CategoryName {
  LONG bit;
  LPCWSTR name;
};
// Categories appear in a record in this order, whatever their bit values.
constexpr CategoryName kCategoryNames[] = {{LogCategory::UndrvEntry, u"UndrvEntry"},
                                           {LogCategory::SQLQueries, u"SQLQueries"},
                                           {LogCategory::MemoryMgt, u"MemoryMgt"},
                                           {LogCategory::Performance, u"Performance"},
                                           {LogCategory::Bidi, u"Bidi"},
                                           {LogCategory::Reserved, u"Reserved"}};

// Indexed by the level. Entry 0 is null and must never be appended; CategoriesAndLevel skips level
// 0 before it looks here.
constexpr LPCWSTR kLevelNames[] = {nullptr, u"Exception", u"Error", u"Warning", u"General", u"Verbose"};

// Appends printf-formatted text; every piece formatted here is far below the buffer's size.
void AppendFormatted(std::u16string& out, LPCWSTR format, ...) {
  WCHAR buffer[128];
  va_list args;
  va_start(args, format);
  StringCchVPrintfW(buffer, std::size(buffer), format, args);
  va_end(args);
  out += buffer;
}

void AppendQuoted(std::u16string& out, const std::u16string& text) {
  out += u"\"";
  out += text;
  out += u"\"";
}

}  // namespace

std::u16string CZoruEncode::ModuleName(LONG moduleId) {
  // Both bounds are checked before indexing. An id outside the table, such as 9, is spelled out as
  // "Unknown_DLL with id = 9".
  if (moduleId >= 0 && moduleId < static_cast<LONG>(std::size(kModuleNames))) return kModuleNames[moduleId];
  std::u16string name;
  AppendFormatted(name, u"Unknown_DLL with id = %d", moduleId);
  return name;
}

// Joins the set categories and then the level with "/": Bidi with level 1 gives "Bidi/Exception",
// level 6 alone gives "Unknown_Category", and 0 gives an empty text. Bits above the low byte that
// name no category add nothing.
std::u16string CZoruEncode::CategoriesAndLevel(LONG flags) {
  std::u16string text;
  for (const CategoryName& category : kCategoryNames) {
    if ((flags & category.bit) == 0) continue;
    if (!text.empty()) text += u"/";
    text += category.name;
  }
  const LONG level = flags & 0xFF;
  if (level != LogLevel::NoLogs) {
    if (!text.empty()) text += u"/";
    text += level < static_cast<LONG>(std::size(kLevelNames)) ? kLevelNames[level] : u"Unknown_Category";
  }
  return text;
}

// Appends to out without clearing it, so the caller passes an empty string to get a single record.
void CZoruEncode::Encode(std::u16string& out, const SYSTEMTIME& localTime, LONG elapsedMilliseconds, DWORD processId,
                         DWORD threadId, LONG moduleId, LONG flags, LPCWSTR message, LPCWSTR classAndMethod,
                         ULONG line) const {
  AppendFormatted(out, u"%u/%u/%u,%2u:%2u:%2u.%03u", localTime.wDay, localTime.wMonth, localTime.wYear, localTime.wHour,
                  localTime.wMinute, localTime.wSecond, localTime.wMilliseconds);
  // The address of this encoder is a field of its own and may differ from run to run.
  AppendFormatted(out, u",%d,%p,%d,%d,", elapsedMilliseconds, static_cast<const void*>(this), processId, threadId);
  AppendQuoted(out, ModuleName(moduleId));
  out += u",";
  AppendQuoted(out, CategoriesAndLevel(flags));
  out += u",";
  // A null text becomes an empty pair of quotes, so the later fields keep their positions.
  AppendQuoted(out, message ? message : u"");
  out += u",";
  AppendQuoted(out, classAndMethod ? classAndMethod : u"");
  out += u",\"";
  AppendFormatted(out, u"%u", line);
  out += u"\"\r\n";
}
