// printf conversions: strings and characters follow the width of the format unless S/C, h, l or
// w say otherwise; integers default to 32 bits (l too); floats and integers are rendered by the
// host's snprintf from a normalised conversion, so flags, width and precision behave as in C.
#include "PrintfFormatter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "CodePage.h"
#include "ConversionSize.h"

namespace standin::crt {
namespace {

// One parsed conversion, filled by FormatCore from left to right. A precision of -1 means none was
// given, which differs from 0: "%.0s" prints nothing while "%s" prints the whole string.
struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
  ConversionSize size = ConversionSize::Default;
  char conversion = 0;
};

// Bounded output that keeps counting after the buffer is full, so one pass yields both the cut
// text and the full length. The output pointer may be null when the capacity is 0.
template <typename CharT>
class Writer {
 public:
  Writer(CharT* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void Put(CharT c) {
    // The last slot is held back for the terminator: capacity 5 stores indexes 0 to 3. With
    // capacity 0 the test fails for every character and nothing is written.
    if (length_ + 1 < capacity_) out_[length_] = c;
    ++length_;
  }
  void Repeat(CharT c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Terminate() {
    // The terminator goes right after the text, or into the last slot when the text was cut.
    if (capacity_ > 0) out_[length_ < capacity_ ? length_ : capacity_ - 1] = 0;
  }
  size_t Length() const { return length_; }

 private:
  CharT* out_;
  size_t capacity_;
  size_t length_ = 0;
};

// Character of the output from a character of the other width (code page 1252 between them).
template <typename CharT>
CharT FromNarrow(char c) {
  if constexpr (std::is_same_v<CharT, char>) {
    return c;
  } else {
    return CodePage::FromAnsi(static_cast<unsigned char>(c));
  }
}

template <typename CharT>
CharT FromWide(char16_t c) {
  if constexpr (std::is_same_v<CharT, char16_t>) {
    return c;
  } else {
    unsigned char byte;
    // A character that code page 1252 cannot hold becomes a question mark, so one input character
    // still gives one output character.
    return CodePage::ToAnsi(c, &byte) ? static_cast<char>(byte) : '?';
  }
}

template <typename CharT>
void PadAround(Writer<CharT>& w, const Directive& directive, int length, bool zeroPadAllowed, auto&& body) {
  // The body must write exactly length characters, or the field width comes out wrong. For "%6s"
  // with "cd" the pad is 6 - 2 = 4 and goes in front; with '-' it goes behind and consists of
  // spaces.
  int pad = directive.width > length ? directive.width - length : 0;
  if (!directive.left) w.Repeat(directive.zero && zeroPadAllowed ? CharT('0') : CharT(' '), pad);
  body();
  if (directive.left) w.Repeat(CharT(' '), pad);
}

// Strings: at most precision characters are read, so the source need not be terminated then.
template <typename CharT, typename SourceT>
void EmitString(Writer<CharT>& w, const Directive& directive, const SourceT* text) {
  // The replacement text is narrow whatever the format, and it goes through the same path as a
  // real string, so width and precision apply to it: "%.3s" of a null pointer prints "(nu".
  static const char kNull[] = "(null)";
  if (!text) {
    Directive copy = directive;
    EmitString<CharT, char>(w, copy, kNull);
    return;
  }
  int length = 0;
  while ((directive.precision < 0 || length < directive.precision) && text[length]) ++length;
  // The length was counted in source characters. It also holds for the output because FromNarrow
  // and FromWide each return a single character.
  PadAround(w, directive, length, true, [&] {
    for (int i = 0; i < length; ++i) {
      if constexpr (std::is_same_v<SourceT, char>) {
        w.Put(FromNarrow<CharT>(text[i]));
      } else {
        w.Put(FromWide<CharT>(text[i]));
      }
    }
  });
}

// Text rendered by the host's snprintf (ASCII only) copied to the output.
template <typename CharT>
void EmitAscii(Writer<CharT>& w, const std::string& text) {
  for (char c : text) w.Put(static_cast<CharT>(static_cast<unsigned char>(c)));
}

// Runs a host conversion twice, first to measure and then to write. The first vsnprintf uses up
// args, so the second list has to be copied before it.
std::string Render(const char* conversion, ...) {
  va_list args;
  va_start(args, conversion);
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(nullptr, 0, conversion, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    // The extra character is for the terminator vsnprintf writes; the second resize drops it again
    // so that the string holds only the text.
    text.resize(static_cast<size_t>(length) + 1);
    vsnprintf(text.data(), text.size(), conversion, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

// The host conversion "%<flags><width>.<precision><length><conv>" for a directive.
std::string HostConversion(const Directive& directive, const char* length, char conversion) {
  // The size from the original format is not copied; the caller names the length that matches the
  // value it passes. "%5hd" therefore becomes "%5lld" once the argument has been reduced to a
  // short and widened.
  std::string c = "%";
  if (directive.left) c += '-';
  if (directive.plus) c += '+';
  if (directive.space) c += ' ';
  if (directive.alternate) c += '#';
  if (directive.zero) c += '0';
  if (directive.width > 0) c += std::to_string(directive.width);
  if (directive.precision >= 0) {
    // Appended in two steps: GCC 12 misreads `"." + std::string` as an overlapping copy in a
    // release build.
    c += '.';
    c += std::to_string(directive.precision);
  }
  c += length;
  c += conversion;
  return c;
}

bool IsSigned(char conversion) { return conversion == 'd' || conversion == 'i'; }

// Moves p past a size modifier so that it stands on the conversion letter. Without a modifier
// neither p nor the size changes.
template <typename CharT>
bool ParseSize(const CharT*& p, ConversionSize* size) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') {
        ++p;
        *size = ConversionSize::Char;
      } else {
        *size = ConversionSize::Short;
      }
      return true;
    case 'l':
      ++p;
      if (*p == 'l') {
        ++p;
        *size = ConversionSize::LongLong;
      } else {
        *size = ConversionSize::Long;
      }
      return true;
    case 'w':
      ++p;
      *size = ConversionSize::Wide;
      return true;
    case 'L':
      ++p;
      *size = ConversionSize::LongDouble;
      return true;
    case 'q':
    case 'j':
      ++p;
      *size = ConversionSize::LongLong;
      return true;
    case 'z':
    case 't':
      ++p;
      *size = ConversionSize::Pointer;
      return true;
    case 'I':
      // The checks run left to right and stop at the first mismatch, so p[2] is not read when p[1]
      // is already the terminator.
      if (p[1] == '6' && p[2] == '4') {
        p += 3;
        *size = ConversionSize::LongLong;
      } else if (p[1] == '3' && p[2] == '2') {
        p += 3;
        *size = ConversionSize::Long;
      } else {
        ++p;
        *size = ConversionSize::Pointer;
      }
      return true;
    default:
      return true;
  }
}

// Walks the format once, copying plain characters and turning each directive into output. The
// argument list comes by pointer so that every va_arg moves the same list forward; reading an
// argument with the wrong type or skipping one would misalign those after it.
template <typename CharT>
int FormatCore(CharT* out, size_t capacity, const CharT* format, va_list* args) {
  constexpr bool kWideFormat = std::is_same_v<CharT, char16_t>;
  Writer<CharT> w(out, capacity);
  // A failed call still leaves a terminated text, made of whatever was written before the failing
  // directive.
  auto fail = [&] {
    w.Terminate();
    return -1;
  };
  if (!format) return fail();
  for (const CharT* p = format; *p; ++p) {
    if (*p != '%') {
      w.Put(*p);
      continue;
    }
    ++p;
    if (*p == '%') {
      w.Put(CharT('%'));
      continue;
    }
    Directive directive;
    // Flags may come in any order and may repeat. A '0' is a flag only here; after the first other
    // digit it belongs to the width, as in "%10d".
    for (;; ++p) {
      if (*p == '-')
        directive.left = true;
      else if (*p == '+')
        directive.plus = true;
      else if (*p == ' ')
        directive.space = true;
      else if (*p == '#')
        directive.alternate = true;
      else if (*p == '0')
        directive.zero = true;
      else
        break;
    }
    if (*p == '*') {
      ++p;
      int width = va_arg(*args, int);
      if (width < 0) {
        directive.left = true;
        // The negation of INT32_MIN does not fit in an int, so that one value is clamped.
        width = width == INT32_MIN ? INT32_MAX : -width;
      }
      directive.width = width;
    } else {
      while (*p >= '0' && *p <= '9') directive.width = directive.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      // A point without digits means precision 0, so this is set before any digits are read.
      directive.precision = 0;
      if (*p == '*') {
        ++p;
        int precision = va_arg(*args, int);
        // A negative precision from an argument counts as not given, and -1 is the value for that
        // throughout this code.
        directive.precision = precision < 0 ? -1 : precision;
      } else {
        while (*p >= '0' && *p <= '9') directive.precision = directive.precision * 10 + (*p++ - '0');
      }
    }
    ParseSize(p, &directive.size);
    // Stopping at the terminator here keeps the loop's ++p from stepping past the end after a
    // trailing '%'. The upper bound protects the cast below: the wide character U+0164 would
    // otherwise be cut to 0x64, which is 'd'.
    if (*p == 0 || *p > 0x7F) return fail();
    directive.conversion = static_cast<char>(*p);
    // Left alignment wins over zero padding, both for the host conversion and for PadAround.
    if (directive.left) directive.zero = false;

    switch (directive.conversion) {
      case 's':
      case 'S': {
        // An explicit size decides first. Without one, the small letter takes the width of the
        // format and the capital takes the opposite, so "%S" in a wide format reads a char string.
        bool wideArg = directive.size == ConversionSize::Long || directive.size == ConversionSize::Wide ? true
                       : directive.size == ConversionSize::Short                                        ? false
                       : directive.conversion == 's'                                                    ? kWideFormat
                                                                                                        : !kWideFormat;
        if (wideArg) {
          EmitString<CharT, char16_t>(w, directive, va_arg(*args, const char16_t*));
        } else {
          EmitString<CharT, char>(w, directive, va_arg(*args, const char*));
        }
        break;
      }
      case 'c':
      case 'C': {
        bool wideArg = directive.size == ConversionSize::Long || directive.size == ConversionSize::Wide ? true
                       : directive.size == ConversionSize::Short                                        ? false
                       : directive.conversion == 'c'                                                    ? kWideFormat
                                                                                                        : !kWideFormat;
        // Both char and char16_t are promoted to int when passed through the ellipsis, so one read
        // serves either width.
        int value = va_arg(*args, int);
        CharT c = wideArg ? FromWide<CharT>(static_cast<char16_t>(value)) : FromNarrow<CharT>(static_cast<char>(value));
        PadAround(w, directive, 1, true, [&] { w.Put(c); });
        break;
      }
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        bool isSigned = IsSigned(directive.conversion);
        long long value;
        // The argument is cut to its stated size before the host sees it: 70000 with "%hd" prints
        // 70000 - 65536 = 4464, and 300 with "%hhu" prints 44.
        switch (directive.size) {
          case ConversionSize::Char:
            value = isSigned ? static_cast<signed char>(va_arg(*args, int))
                             : static_cast<unsigned char>(va_arg(*args, int));
            break;
          case ConversionSize::Short:
            value = isSigned ? static_cast<short>(va_arg(*args, int)) : static_cast<unsigned short>(va_arg(*args, int));
            break;
          case ConversionSize::LongLong:
          case ConversionSize::Pointer:
            // The same 64 bits serve signed and unsigned conversions, because the host interprets
            // them by the conversion letter.
            value = va_arg(*args, long long);
            break;
          default:
            // This also covers l, which is 32 bits here. The unsigned cast widens with zeros, so
            // -1 under "%x" prints eight digits and not sixteen.
            if (isSigned) {
              value = static_cast<int32_t>(va_arg(*args, int));
            } else {
              value = static_cast<uint32_t>(va_arg(*args, int));
            }
            break;
        }
        // The value is a long long whatever the original size, hence "ll". The host applies flags,
        // width and precision, so PadAround must not be added here.
        EmitAscii(w, Render(HostConversion(directive, "ll", directive.conversion).c_str(), value));
        break;
      }
      case 'p': {
        uintptr_t value = reinterpret_cast<uintptr_t>(va_arg(*args, void*));
        // The digit count is fixed, so a precision in the directive has no effect. Width is
        // applied below with spaces even if the '0' flag is given.
        std::string text = Render("%016llX", static_cast<unsigned long long>(value));
        PadAround(w, directive, static_cast<int>(text.size()), false, [&] { EmitAscii(w, text); });
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        // The platform's long double is a double.
        double value = va_arg(*args, double);
        // No length is passed because the value is read as a double; an L in the original format
        // is dropped.
        EmitAscii(w, Render(HostConversion(directive, "", directive.conversion).c_str(), value));
        break;
      }
      case 'n':
        // Disabled on the platform: the argument is consumed, nothing is stored.
        (void)va_arg(*args, void*);
        break;
      default:
        // An unknown letter ends the whole call, since the type of its argument, and so the
        // position of the next one, cannot be known.
        return fail();
    }
  }
  w.Terminate();
  return static_cast<int>(w.Length());
}

}  // namespace

template <typename CharT>
int PrintfFormatter<CharT>::Format(CharT* out, size_t capacity, const CharT* format, va_list args) {
  // The copy leaves the caller's list unread, which LegacyPrintf relies on when it formats twice.
  // It also gives a true va_list to point at: where that type is an array, the parameter has
  // become a plain pointer.
  va_list copy;
  va_copy(copy, args);
  int length = FormatCore(out, capacity, format, &copy);
  va_end(copy);
  return length;
}

// The template body is visible only in this source, so these two instantiations are what other
// sources link against.
template class PrintfFormatter<char>;
template class PrintfFormatter<char16_t>;

}  // namespace standin::crt
