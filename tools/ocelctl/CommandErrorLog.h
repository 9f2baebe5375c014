// The error stream of one command, written through to the person's and kept: when the command
// fails, every line it wrote there (the refusals before its last line included) goes into the
// diagnostic log at level Error, once, for whoever reads the log later to find why. The one way a
// failure reaches the log.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

class CommandErrorLog {
 public:
  explicit CommandErrorLog(std::ostream& err);
  CommandErrorLog(const CommandErrorLog&) = delete;
  CommandErrorLog& operator=(const CommandErrorLog&) = delete;

  // The stream the command writes its errors to.
  std::ostream& Stream() { return m_stream; }
  // Logs the lines written so far. A log made within another one's stream (a verb run by the
  // tool's dispatcher) leaves its lines to the outer one, so that each is logged once.
  void LogLines() const;

 private:
  class Copy : public std::streambuf {
   public:
    explicit Copy(std::streambuf* target) : m_target(target) {}
    const std::string& Text() const { return m_text; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    std::streambuf* m_target;
    std::string m_text;
  };

  bool m_nested;
  Copy m_copy;
  std::ostream m_stream;
};
