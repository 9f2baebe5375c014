// Field-by-field scanning; numbers are read as in strtol/strtod over the ASCII digits.
#include "ScanFormatter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "CharCase.h"
#include "CodePage.h"
#include "ConversionSize.h"
#include "crtwide.h"

namespace standin::crt {
namespace {

template <typename CharT>
bool IsBlank(CharT c) {
  if constexpr (std::is_same_v<CharT, char>) {
    // The range 9 to 13 covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= 9 && c <= 13);
  } else {
    return CharCase::IsSpace(c);
  }
}

// The read position in the input. The helpers take it by reference and leave it on the first
// character they did not use, which is where the next field starts.
template <typename CharT>
struct Cursor {
  const CharT* p;
  void SkipBlanks() {
    while (*p && IsBlank(*p)) ++p;
  }
};

// Collects the longest prefix (within width) that looks like an integer of the base.
template <typename CharT>
std::string IntegerText(Cursor<CharT>& in, int width, int base) {
  std::string text;
  // A width of 0 means no limit. The sign and a "0x" prefix are part of the text and so use up
  // width.
  auto room = [&] { return width <= 0 || static_cast<int>(text.size()) < width; };
  auto isDigit = [&](CharT c) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'z') ? c - 'a' + 10
            : (c >= 'A' && c <= 'Z') ? c - 'A' + 10
                                     : 99;
    // The 99 given to other characters is above every base. A base still 0 at this point counts as
    // decimal.
    return d < (base == 0 ? 10 : base);
  };
  if (room() && (*in.p == '-' || *in.p == '+')) text += static_cast<char>(*in.p++);
  // The prefix stays in the text, because strtoull is later called with base 0 or 16 and accepts
  // it itself. Each character checks the width separately, so "%1x" on "0x1F" takes only the "0".
  if ((base == 0 || base == 16) && room() && in.p[0] == '0' && (in.p[1] == 'x' || in.p[1] == 'X')) {
    text += '0';
    ++in.p;
    if (room()) text += static_cast<char>(*in.p++);
    base = 16;
  } else if (base == 0 && in.p[0] == '0') {
    // A leading zero under "%i" means octal: "017" is read as 15, and "08" stops before the 8.
    base = 8;
  }
  while (room() && *in.p && isDigit(*in.p)) text += static_cast<char>(*in.p++);
  return text;
}

// Gathers sign, digits, point and exponent for strtod. Words such as "inf" are not collected, so
// they give an empty text and the caller ends the scan.
template <typename CharT>
std::string FloatText(Cursor<CharT>& in, int width) {
  std::string text;
  auto room = [&] { return width <= 0 || static_cast<int>(text.size()) < width; };
  auto digits = [&] {
    while (room() && *in.p >= '0' && *in.p <= '9') text += static_cast<char>(*in.p++);
  };
  if (room() && (*in.p == '-' || *in.p == '+')) text += static_cast<char>(*in.p++);
  digits();
  if (room() && *in.p == '.') {
    text += '.';
    ++in.p;
    digits();
  }
  // An exponent is taken only after at least one digit, so in ".e5" the 'e' stays in the input.
  if (room() && (*in.p == 'e' || *in.p == 'E') && text.find_first_of("0123456789") != std::string::npos) {
    text += 'e';
    ++in.p;
    if (room() && (*in.p == '-' || *in.p == '+')) text += static_cast<char>(*in.p++);
    digits();
  }
  return text;
}

template <typename CharT>
bool InSet(const CharT* setBegin, const CharT* setEnd, CharT c) {
  bool negate = *setBegin == '^';
  const CharT* p = negate ? setBegin + 1 : setBegin;
  bool found = false;
  for (; p < setEnd; ++p) {
    if (p + 2 < setEnd && p[1] == '-' && p != setBegin) {
      if (c >= p[0] && c <= p[2]) found = true;
      p += 2;
    } else if (*p == c) {
      found = true;
    }
  }
  // With a leading '^' the answer is turned round, so a character matches when it was not found in
  // the list.
  return found != negate;
}

// Writes one character in the width of the destination. The index counts destination characters,
// not bytes, and the caller has to check it against the capacity first.
template <typename CharT>
void StoreChar(void* dest, bool wide, size_t index, CharT c) {
  if (wide) {
    char16_t w;
    if constexpr (std::is_same_v<CharT, char>) {
      w = CodePage::FromAnsi(static_cast<unsigned char>(c));
    } else {
      w = c;
    }
    static_cast<char16_t*>(dest)[index] = w;
  } else {
    char n;
    if constexpr (std::is_same_v<CharT, char>) {
      n = c;
    } else {
      unsigned char byte;
      // Characters outside code page 1252 become '?', the same rule the formatter uses, so the
      // number of characters stays equal.
      n = CodePage::ToAnsi(c, &byte) ? static_cast<char>(byte) : '?';
    }
    static_cast<char*>(dest)[index] = n;
  }
}

template <typename CharT>
int ScanCore(const CharT* input, const CharT* format, bool secure, va_list* args) {
  constexpr bool kWideFormat = std::is_same_v<CharT, char16_t>;
  if (!input || !format) return -1;
  Cursor<CharT> in{input};
  int stored = 0;
  bool converted = false;
  for (const CharT* f = format; *f; ++f) {
    // A blank in the format matches a run of blanks of any length in the input, including none.
    if (IsBlank(*f)) {
      in.SkipBlanks();
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      if (*f == '%') {
        ++f;
        in.SkipBlanks();
      }
      // A literal that does not match ends the scan; the fields stored so far are still reported.
      if (*in.p != *f) break;
      ++in.p;
      continue;
    }
    ++f;
    bool suppress = false;
    // A suppressed field is read and skipped in the input, but it takes no argument and is not
    // counted.
    if (*f == '*') {
      suppress = true;
      ++f;
    }
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    ConversionSize size = ConversionSize::Default;
    if (*f == 'h') {
      // The comma expression steps over the first of two letters and the ++f below over the last,
      // so "hh" and "h" both leave f on the conversion letter.
      size = f[1] == 'h' ? (++f, ConversionSize::Char) : ConversionSize::Short;
      ++f;
    } else if (*f == 'l') {
      size = f[1] == 'l' ? (++f, ConversionSize::LongLong) : ConversionSize::Long;
      ++f;
    } else if (*f == 'I' && f[1] == '6' && f[2] == '4') {
      size = ConversionSize::LongLong, f += 3;
    } else if (*f == 'I' && f[1] == '3' && f[2] == '2') {
      size = ConversionSize::Long, f += 3;
    } else if (*f == 'I' || *f == 'z' || *f == 't' || *f == 'j') {
      size = *f == 'j' ? ConversionSize::LongLong : ConversionSize::Pointer, ++f;
    } else if (*f == 'L') {
      size = ConversionSize::LongDouble, ++f;
    } else if (*f == 'w') {
      size = ConversionSize::Wide, ++f;
    }
    CharT conversion = *f;
    if (!conversion) break;
    // For characters and sets a leading blank is data, so it must stay in the input. The position
    // reported by 'n' also has to be the one before any skipping.
    if (conversion != 'c' && conversion != 'C' && conversion != '[' && conversion != 'n') in.SkipBlanks();
    if (conversion == 'n') {
      // Stores the number of input characters consumed so far. It comes before the check for the
      // end of input, so it still works when everything was read, and it does not add to the
      // result.
      if (!suppress) *va_arg(*args, int*) = static_cast<int>(in.p - input);
      continue;
    }
    // The flag matters for suppressed fields: "%*d %d" on "5" has converted something but stored
    // nothing, and returns 0 instead of -1.
    if (!*in.p) return converted || stored ? stored : -1;
    converted = true;
    switch (conversion) {
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
      case 'p': {
        // Base 0 for 'i' lets the prefix choose between decimal, octal and hexadecimal.
        int base = conversion == 'd' || conversion == 'u' ? 10 : conversion == 'i' ? 0 : conversion == 'o' ? 8 : 16;
        std::string text = IntegerText(in, width, base);
        char* end = nullptr;
        // Negative text goes through strtoll and the rest through strtoull, which covers the whole
        // unsigned 64-bit range. The cast keeps the bits of a negative number, so -1 is still -1
        // after being cut to 32 bits.
        unsigned long long value = text.empty() || text[0] == '-'
                                       ? static_cast<unsigned long long>(std::strtoll(text.c_str(), &end, base))
                                       : std::strtoull(text.c_str(), &end, base);
        // A lone sign or no digits at all means no match, and the destination is not taken from
        // the list.
        if (text.empty() || end == text.c_str()) return stored;
        if (suppress) break;
        void* dest = va_arg(*args, void*);
        // The size alone decides how many bytes are written, so it must agree with the caller's
        // variable. Signed and unsigned conversions store the same bits.
        if (conversion == 'p' || size == ConversionSize::LongLong || size == ConversionSize::Pointer) {
          *static_cast<uint64_t*>(dest) = value;
        } else if (size == ConversionSize::Short) {
          *static_cast<uint16_t*>(dest) = static_cast<uint16_t>(value);
        } else if (size == ConversionSize::Char) {
          *static_cast<uint8_t*>(dest) = static_cast<uint8_t>(value);
        } else {
          *static_cast<uint32_t*>(dest) = static_cast<uint32_t>(value);
        }
        ++stored;
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
      case 'a': {
        std::string text = FloatText(in, width);
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str()) return stored;
        if (suppress) break;
        void* dest = va_arg(*args, void*);
        // Without l or L the destination is a float; a caller passing a double has to write "%lf".
        if (size == ConversionSize::Long || size == ConversionSize::LongDouble) {
          *static_cast<double*>(dest) = value;
        } else {
          *static_cast<float*>(dest) = static_cast<float>(value);
        }
        ++stored;
        break;
      }
      case 'c':
      case 'C':
      case 's':
      case 'S':
      case '[': {
        const CharT* setBegin = nullptr;
        const CharT* setEnd = nullptr;
        if (conversion == '[') {
          setBegin = ++f;
          if (*f == '^') ++f;
          // A ']' directly after '[' or '^' belongs to the set and does not close it. The '^'
          // stays inside the range because InSet looks for it there.
          if (*f == ']') ++f;
          while (*f && *f != ']') ++f;
          // A set without its closing bracket ends the scan before any argument is taken.
          if (!*f) return stored;
          setEnd = f;
        }
        bool upper = conversion == 'C' || conversion == 'S';
        bool wide = size == ConversionSize::Long || size == ConversionSize::Wide ? true
                    : size == ConversionSize::Short                              ? false
                    : upper                                                      ? !kWideFormat
                                                                                 : kWideFormat;
        void* dest = suppress ? nullptr : va_arg(*args, void*);
        size_t capacity = SIZE_MAX;
        // The size follows its destination in the argument list and counts characters. It is read
        // as unsigned int, so the caller must pass that type and not a size_t.
        if (!suppress && secure) capacity = va_arg(*args, unsigned int);
        bool isChar = conversion == 'c' || conversion == 'C';
        // A plain "%c" takes one character and "%5c" five, while strings and sets run until a
        // character does not match or the input ends.
        int limit = width > 0 ? width : (isChar ? 1 : INT32_MAX);
        size_t n = 0;
        while (static_cast<int>(n) < limit && *in.p) {
          CharT c = *in.p;
          if (conversion == '[' ? !InSet(setBegin, setEnd, c) : (!isChar && IsBlank(c))) break;
          if (dest) {
            // Strings keep one slot for the terminator and characters do not: capacity 4 holds
            // "abc" under "%s" but four characters under "%4c".
            if (n + (isChar ? 0 : 1) >= capacity) {
              // Text that is too long leaves an empty destination, and the field is not counted.
              if (capacity > 0) StoreChar<CharT>(dest, wide, 0, 0);
              return stored;
            }
            StoreChar(dest, wide, n, c);
          }
          ++n;
          ++in.p;
        }
        // A character field needs its full width: "%5c" on "abc" fails, although the three
        // characters have already been stored.
        if (n == 0 || (isChar && static_cast<int>(n) < limit)) return stored;
        if (dest) {
          // The capacity check in the loop left room for this terminator. Character fields get
          // none.
          if (!isChar) StoreChar<CharT>(dest, wide, n, 0);
          ++stored;
        }
        break;
      }
      default:
        return stored;
    }
  }
  return stored;
}

}  // namespace

template <typename CharT>
int ScanFormatter<CharT>::Scan(const CharT* input, const CharT* format, bool secure, va_list args) {
  // Scanning moves through the copy, so the caller's list stays as it was.
  va_list copy;
  va_copy(copy, args);
  int result = ScanCore(input, format, secure, &copy);
  va_end(copy);
  return result;
}

template class ScanFormatter<char>;
template class ScanFormatter<char16_t>;

}  // namespace standin::crt

using standin::crt::ScanFormatter;

int swscanf(const char16_t* buffer, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  // With false no sizes are read from the list, so callers must not pass any; an extra one would
  // be taken for the next destination.
  int result = ScanFormatter<char16_t>::Scan(buffer, format, false, args);
  va_end(args);
  return result;
}

int swscanf_s(const char16_t* buffer, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  // With true each string, character and set destination must be followed by its size, or the
  // arguments after it are misread.
  int result = ScanFormatter<char16_t>::Scan(buffer, format, true, args);
  va_end(args);
  return result;
}

int sscanf_s(const char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = ScanFormatter<char>::Scan(buffer, format, true, args);
  va_end(args);
  return result;
}
