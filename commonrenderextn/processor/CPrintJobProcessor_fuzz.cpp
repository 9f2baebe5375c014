// The job-level commands of any private PDEV record: the record's fields come from the devmode, so
// they are outside input. Every command fits its buffer, and a job-language command is whole lines
// that a setting's text can neither end early nor extend with a line of its own.
#include <printoem.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TemporaryRoot.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"

namespace {

void Require(bool promise) {
  if (!promise) abort();
}

void RequireWholeLines(const std::string& command) {
  if (command.compare(0, 4, "@PJL") != 0) return;
  Require(command.size() >= 2 && command.compare(command.size() - 2, 2, "\r\n") == 0);
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '\r') Require(i + 1 < command.size() && command[i + 1] == '\n');
    if (command[i] == '\n') {
      Require(i > 0 && command[i - 1] == '\r');
      Require(i + 1 == command.size() || command.compare(i + 1, 9, "@PJL SET ") == 0 ||
              command.compare(i + 1, 10, "@PJL ENTER") == 0);
    }
  }
}

class CheckingJobProcessor : public CPrintJobProcessor {
 public:
  using CPrintJobProcessor::CPrintJobProcessor;
  BOOL WritePrinter(const void* bytes, DWORD length) override {
    Require(length <= CommandBytes);
    if (bytes && length) RequireWholeLines(std::string(static_cast<const char*>(bytes), length));
    return TRUE;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  standin::testing::UseTemporaryRootForProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DEVMODEW devmode{};
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmOrientation = data[0] & 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  DEVOBJ pdev{};
  pdev.dwSize = sizeof(DEVOBJ);
  pdev.pPublicDM = &devmode;
  CheckingJobProcessor processor(&pdev, nullptr);
  _TOemPdev* record = processor.GetJobConfig()->OemPdev();
  BYTE* raw = reinterpret_cast<BYTE*>(record);
  for (size_t i = 0; i < sizeof(_TOemPdev); ++i) raw[i] = data[i % size];
  record->m_pPreviewCapture = nullptr;
  record->m_pSecondHelper = nullptr;
  record->m_pOEMHelp = nullptr;
  std::memset(record->m_apfnUnidrvHooks, 0, sizeof(record->m_apfnUnidrvHooks));
  record->m_eJobHeaderInfo = 0;  // the common header reads the spooler's job, not the record

  // Any answer will do: the fuzzer looks for bad accesses.
  for (DWORD id = 0; id <= 90; ++id) static_cast<void>(processor.GenerateCommand(id));
  return 0;
}
