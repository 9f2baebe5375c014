/*
 * Breaks a command line into the strings a started program would receive. Split takes the program
 * token by a simpler rule, in which backslashes have no special meaning, and passes the position
 * behind it to AppendArguments, which SplitArguments calls from position 0. Split returns at least
 * one element, even for an empty line, so callers may take the first without checking.
 */
#include "CommandLineSplitter.h"

namespace standin::shell {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v'; }

void AppendArguments(const std::u16string& text, size_t position, std::vector<std::u16string>& out) {
  const size_t end = text.size();
  while (true) {
    while (position < end && IsBlank(text[position])) ++position;
    // Trailing blanks end here and add no empty argument.
    if (position >= end) return;
    std::u16string argument;
    bool quoted = false;
    while (position < end && (quoted || !IsBlank(text[position]))) {
      if (text[position] == u'\\') {
        size_t backslashes = 0;
        while (position < end && text[position] == u'\\') {
          ++backslashes;
          ++position;
        }
        if (position < end && text[position] == u'"') {
          // 2n backslashes and a quote: n backslashes and a quote mark; 2n+1: n and a literal quote.
          argument.append(backslashes / 2, u'\\');
          // With an even count the quote stays unread, and the next round treats it as a quote
          // mark: a\\"b c" gives a\b c.
          if (backslashes % 2 == 1) {
            argument.push_back(u'"');
            ++position;
          }
        } else {
          argument.append(backslashes, u'\\');
        }
      } else if (text[position] == u'"') {
        // Inside quotes, a doubled quote is a literal quote.
        if (quoted && position + 1 < end && text[position + 1] == u'"') {
          argument.push_back(u'"');
          position += 2;
          continue;
        }
        // The mark only switches the mode and adds nothing, so "" still yields an empty argument.
        quoted = !quoted;
        ++position;
      } else {
        argument.push_back(text[position++]);
      }
    }
    out.push_back(argument);
  }
}

}  // namespace

std::vector<std::u16string> CommandLineSplitter::Split(const std::u16string& commandLine) {
  std::vector<std::u16string> parts;
  size_t position = 0;
  std::u16string program;
  if (!commandLine.empty() && commandLine[0] == u'"') {
    // Without a closing quote the whole rest is the program and no arguments follow.
    const size_t close = commandLine.find(u'"', 1);
    program = commandLine.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
    position = close == std::u16string::npos ? commandLine.size() : close + 1;
  } else {
    while (position < commandLine.size() && !IsBlank(commandLine[position])) ++position;
    program = commandLine.substr(0, position);
  }
  parts.push_back(program);
  AppendArguments(commandLine, position, parts);
  return parts;
}

std::vector<std::u16string> CommandLineSplitter::SplitArguments(const std::u16string& parameters) {
  std::vector<std::u16string> arguments;
  AppendArguments(parameters, 0, arguments);
  return arguments;
}

}  // namespace standin::shell
