// The bytes of each job-level command id: a table from command id to the builder that formats the
// command into the writer's buffer from the private PDEV record, and the common write of a built
// command through the job output. The job processor keeps the phases and the commands that
// write several pieces themselves (paper size, margins, grey adjustments, PCL3GUI paper and media);
// their ids in the table call it back.
//
// Every value read from the record that indexes a value table is checked against the table: a
// value outside it is logged and the command is not sent.
#pragma once

#include <printoem.h>
#include <windows.h>

#include <cstddef>

#include "commonrenderextn/settings/TOemPdev.h"

class CJobOutput;
class CPrintJobProcessor;
struct JobValueTable;

class CJobCommandWriter {
 public:
  static constexpr size_t CommandBytes = 1024;

  // Refused: the job must not go out as its settings stand (a job to be stored under a PIN without
  // one); the phase ends and the job fails.
  enum class Built { Send, Nothing, Failed, Refused };

  // The processor, its output and the PDEV object are borrowed.
  CJobCommandWriter(CPrintJobProcessor& processor, CJobOutput& output, PDEVOBJ pdevobj);
  CJobCommandWriter(const CJobCommandWriter&) = delete;
  CJobCommandWriter& operator=(const CJobCommandWriter&) = delete;

  // A command of the job, start-of-page or end-of-job phases into the buffer; an id not in the table
  // is logged and builds nothing. The record must exist.
  Built Build(DWORD commandId);
  // A command of the document phase, which has its own set; other ids build nothing.
  Built BuildDocument(DWORD commandId);
  // Whether the table has a builder for the id (the document set apart).
  static bool Knows(DWORD commandId);
  static bool KnowsDocument(DWORD commandId);

  // Empties the buffer; the next command is text until a builder marks it binary.
  void Clear();
  // Formats into the buffer; false, logged and an empty buffer when the command does not fit.
  bool Format(LPCSTR format, ...);
  // Writes the buffer up to its first zero byte to the output, "$" bytes as zero bytes when the
  // command is binary; a failed write is logged under the caller's name.
  [[nodiscard]] BOOL Write(LPCWSTR where);

 private:
  using Builder = Built (*)(CJobCommandWriter& writer, _TOemPdev& record);
  struct Command {
    DWORD id;
    Builder build;
  };
  static const Command kCommands[];
  static const Command kDocumentCommands[];
  static Built Run(const Command* begin, const Command* end, DWORD commandId, CJobCommandWriter& writer,
                   _TOemPdev& record, bool logUnknown);

  Built Line(bool formatted) const { return formatted ? Built::Send : Built::Failed; }
  // Whether the job's pages go as raster bands (copies, collation and order are then the core
  // driver's).
  bool Banded() const;
  // Whether the core driver makes the copies: banded pages whose copy command the printer did not take.
  bool CoreCopies() const;
  Built Binary(bool formatted);
  // "@PJL SET <name> = <text>" with the text from the table at the index; nothing outside it.
  Built FormatSetting(LPCSTR name, const JobValueTable& table, DWORD index);
  Built FormatText(LPCSTR format, LPCWSTR text);
  Built BuildPaperSource(LPCSTR format, LPCWSTR failureText);
  Built BuildMarginLayout(const _TOemPdev& record);
  Built BuildColorAdjustments(const _TOemPdev& record);
  DWORD PreviewIndex(const _TOemPdev& record) const;
  static DWORD ColorSpaceIndex(const _TOemPdev& record);
  // Runs a command of the processor that writes itself; nothing is left to send.
  template <typename Member, typename... Arguments>
  Built Itself(Member member, Arguments... arguments);

  CPrintJobProcessor& m_processor;
  CJobOutput& m_output;
  PDEVOBJ m_pDevObj;
  bool m_bBinary;
  char m_szCommand[CommandBytes];
};
