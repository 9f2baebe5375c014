// The system's message table (a selection of common messages) and FormatMessageW/A.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "CodePage.h"
#include "crtwide.h"
#include "winbase.h"

namespace {

struct Message {
  DWORD id;
  const char16_t* text;
};

// Texts as the platform's English message table words them; each ends with a line break.
constexpr Message kMessages[] = {
    {0, u"The operation completed successfully.\r\n"},
    {1, u"Incorrect function.\r\n"},
    {2, u"The system cannot find the file specified.\r\n"},
    {3, u"The system cannot find the path specified.\r\n"},
    {4, u"The system cannot open the file.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is invalid.\r\n"},
    {8, u"Not enough memory resources are available to process this command.\r\n"},
    {11, u"An attempt was made to load a program with an incorrect format.\r\n"},
    {13, u"The data is invalid.\r\n"},
    {14, u"Not enough memory resources are available to complete this operation.\r\n"},
    {15, u"The system cannot find the drive specified.\r\n"},
    {17, u"The system cannot move the file to a different disk drive.\r\n"},
    {18, u"There are no more files.\r\n"},
    {21, u"The device is not ready.\r\n"},
    {29, u"The system cannot write to the specified device.\r\n"},
    {30, u"The system cannot read from the specified device.\r\n"},
    {31, u"A device attached to the system is not functioning.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n"},
    {33, u"The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {38, u"Reached the end of the file.\r\n"},
    {50, u"The request is not supported.\r\n"},
    {53, u"The network path was not found.\r\n"},
    {80, u"The file exists.\r\n"},
    {87, u"The parameter is incorrect.\r\n"},
    {111, u"The file name is too long.\r\n"},
    {112, u"There is not enough space on the disk.\r\n"},
    {120, u"This function is not supported on this system.\r\n"},
    {122, u"The data area passed to a system call is too small.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {126, u"The specified module could not be found.\r\n"},
    {127, u"The specified procedure could not be found.\r\n"},
    {145, u"The directory is not empty.\r\n"},
    {161, u"The specified path is invalid.\r\n"},
    {170, u"The requested resource is in use.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n"},
    {193, u"%1 is not a valid Win32 application.\r\n"},
    {206, u"The filename or extension is too long.\r\n"},
    {223, u"The file size exceeds the limit allowed and cannot be saved.\r\n"},
    {234, u"More data is available.\r\n"},
    {258, u"The wait operation timed out.\r\n"},
    {259, u"No more data is available.\r\n"},
    {267, u"The directory name is invalid.\r\n"},
    {317, u"The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {487, u"Attempt to access invalid address.\r\n"},
    {1004, u"Invalid flags.\r\n"},
    {1009, u"The configuration registry database is corrupt.\r\n"},
    {1010, u"The configuration registry key is invalid.\r\n"},
    {1011, u"The configuration registry key could not be opened.\r\n"},
    {1012, u"The configuration registry key could not be read.\r\n"},
    {1013, u"The configuration registry key could not be written.\r\n"},
    {1018, u"Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1113, u"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {1114, u"A dynamic link library (DLL) initialization routine failed.\r\n"},
    {1168, u"Element not found.\r\n"},
    {1223, u"The operation was canceled by the user.\r\n"},
    {1460, u"This operation returned because the timeout period expired.\r\n"},
    {1796, u"The specified port is unknown.\r\n"},
    {1797, u"The printer driver is unknown.\r\n"},
    {1801, u"The printer name is invalid.\r\n"},
    {1802, u"The printer already exists.\r\n"},
    {1803, u"The printer command is invalid.\r\n"},
    {1812, u"The specified image file did not contain a resource section.\r\n"},
    {1813, u"The specified resource type cannot be found in the image file.\r\n"},
    {1814, u"The specified resource name cannot be found in the image file.\r\n"},
    {1815, u"The specified resource language ID cannot be found in the image file.\r\n"},
    {1902, u"The specified form name is invalid.\r\n"},
    {3002, u"The spool file was not found.\r\n"},
    {15100, u"The resource loader failed to find MUI file.\r\n"},
    {0x80004001, u"Not implemented\r\n"},
    {0x80004002, u"No such interface supported\r\n"},
    {0x80004003, u"Invalid pointer\r\n"},
    {0x80004004, u"Operation aborted\r\n"},
    {0x80004005, u"Unspecified error\r\n"},
    {0x8000FFFF, u"Catastrophic failure\r\n"},
    {0x80040110, u"Class does not support aggregation (or class object is remote)\r\n"},
    {0x80040111, u"ClassFactory cannot supply requested class\r\n"},
    {0x80040154, u"Class not registered\r\n"},
};

const char16_t* FindMessage(DWORD id) {
  // Win32 errors wrapped in an HRESULT find the error's own text.
  DWORD win32 = (id & 0xFFFF0000) == 0x80070000 ? (id & 0xFFFF) : id;
  for (const Message& m : kMessages) {
    if (m.id == id || m.id == win32) return m.text;
  }
  return nullptr;
}

bool LanguageAvailable(DWORD languageId) {
  WORD primary = PRIMARYLANGID(static_cast<LANGID>(languageId));
  return languageId == 0 || primary == LANG_NEUTRAL || primary == LANG_ENGLISH;
}

int HighestInsert(const std::u16string& source) {
  int highest = 0;
  for (size_t i = 0; i + 1 < source.size(); ++i) {
    if (source[i] != u'%') continue;
    char16_t next = source[++i];
    if (next < u'1' || next > u'9') continue;
    int index = next - u'0';
    if (i + 1 < source.size() && source[i + 1] >= u'0' && source[i + 1] <= u'9')
      index = index * 10 + (source[i + 1] - u'0');
    highest = std::max(highest, index);
  }
  return highest;
}

// Expands the message's escapes and inserts: %1..%99 (optionally %n!printf-format!, default
// !s!), %0 ends the text, %n is a line break, %% %. %! %space stand for themselves. With a
// width mask of 0xFF the text's own line breaks become spaces. Inserts are pointer-sized
// values, taken from the array or, in order, from the va_list.
bool ExpandMessage(const std::u16string& source, DWORD flags, va_list* arguments, std::u16string* out) {
  bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  bool joinLines = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK;
  std::vector<DWORD_PTR> inserts;
  if (!ignoreInserts) {
    int highest = HighestInsert(source);
    if (highest > 0 && !arguments) return false;
    if (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) {
      auto slots = reinterpret_cast<const DWORD_PTR*>(arguments);
      inserts.assign(slots, slots + highest);
    } else if (highest > 0) {
      va_list args;
      va_copy(args, *arguments);
      for (int i = 0; i < highest; ++i) inserts.push_back(va_arg(args, DWORD_PTR));
      va_end(args);
    }
  }
  for (size_t i = 0; i < source.size(); ++i) {
    char16_t c = source[i];
    if (joinLines && (c == u'\r' || c == u'\n')) {
      if (c == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') ++i;
      *out += u' ';
      continue;
    }
    if (c != u'%' || i + 1 >= source.size()) {
      *out += c;
      continue;
    }
    char16_t next = source[i + 1];
    if (ignoreInserts && next >= u'1' && next <= u'9') {
      *out += c;
      continue;
    }
    ++i;
    if (next == u'0') break;
    if (next == u'n') {
      *out += u"\r\n";
      continue;
    }
    if (next < u'1' || next > u'9') {
      *out += next;
      continue;
    }
    int index = next - u'0';
    if (i + 1 < source.size() && source[i + 1] >= u'0' && source[i + 1] <= u'9')
      index = index * 10 + (source[++i] - u'0');
    std::u16string format = u"%s";
    if (i + 1 < source.size() && source[i + 1] == u'!') {
      size_t end = source.find(u'!', i + 2);
      if (end == std::u16string::npos) return false;
      format = u"%" + source.substr(i + 2, end - i - 2);
      i = end;
    }
    WCHAR text[1024];
    if (swprintf_s(text, 1024, format.c_str(), inserts[index - 1]) < 0) return false;
    *out += text;
  }
  return true;
}

template <typename CharT>
DWORD FormatMessageImpl(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, CharT* buffer, DWORD size,
                        va_list* arguments) {
  std::u16string text;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if constexpr (std::is_same_v<CharT, char>) {
      text = standin::crt::CodePage::AnsiToUtf16(static_cast<const char*>(source));
    } else {
      text = static_cast<const char16_t*>(source);
    }
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    if (!LanguageAvailable(languageId)) {
      SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
      return 0;
    }
    const char16_t* found = FindMessage(messageId);
    if (!found) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    text = found;
  } else {
    // Message tables of modules are not kept by the stand-in.
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  std::u16string expanded;
  if (!ExpandMessage(text, flags, arguments, &expanded)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::basic_string<CharT> result;
  if constexpr (std::is_same_v<CharT, char>) {
    result = standin::crt::CodePage::Utf16ToAnsi(expanded);
  } else {
    result = expanded;
  }
  DWORD length = static_cast<DWORD>(result.size());
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    DWORD chars = std::max(length + 1, size);
    auto* block = static_cast<CharT*>(LocalAlloc(LMEM_FIXED, chars * sizeof(CharT)));
    if (!block) return 0;
    std::copy(result.begin(), result.end(), block);
    block[length] = 0;
    *reinterpret_cast<CharT**>(buffer) = block;
    return length;
  }
  if (!buffer || length + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(result.begin(), result.end(), buffer);
  buffer[length] = 0;
  return length;
}

}  // namespace

extern "C" {

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                            va_list* arguments) {
  return FormatMessageImpl(flags, source, messageId, languageId, buffer, size, arguments);
}

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                            va_list* arguments) {
  return FormatMessageImpl(flags, source, messageId, languageId, buffer, size, arguments);
}

}  // extern "C"
