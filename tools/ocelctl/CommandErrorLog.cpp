/*
 * Passes a command's error output on to its target while keeping a copy, which is later split into
 * lines for the diagnostic log.
 */
#include "tools/ocelctl/CommandErrorLog.h"

#include <sstream>

#include "common/diagnostics/ZLog.h"
#include "tools/ocelctl/TextConversion.h"

// The cast tells whether err already writes into another log's buffer. m_copy is declared before
// m_stream, so it exists when the stream starts using it.
CommandErrorLog::CommandErrorLog(std::ostream& err)
    : m_nested(dynamic_cast<Copy*>(err.rdbuf()) != nullptr), m_copy(err.rdbuf()), m_stream(&m_copy) {}

CommandErrorLog::Copy::int_type CommandErrorLog::Copy::overflow(int_type c) {
  // The end-of-file value is no character: nothing is kept or passed on, and not_eof reports
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  m_text += traits_type::to_char_type(c);
  return m_target->sputc(traits_type::to_char_type(c));
}

std::streamsize CommandErrorLog::Copy::xsputn(const char* text, std::streamsize count) {
  m_text.append(text, static_cast<size_t>(count));
  return m_target->sputn(text, count);
}

int CommandErrorLog::Copy::sync() { return m_target->pubsync(); }

void CommandErrorLog::LogLines() const {
  if (m_nested) return;
  std::istringstream lines(m_copy.Text());
  for (std::string line; std::getline(lines, line);) {
    // A line rewritten in place (a job's progress) is logged as it was left.
    if (const size_t rewritten = line.find_last_of('\r'); rewritten != std::string::npos) line.erase(0, rewritten + 1);
    if (line.empty()) continue;
    ZLogMessage(LogLevel::Error, u"ocelctl", __LINE__, u"%s", Utf8ToWide(line).c_str());
  }
}
