#include "PdfJobReader.h"

#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>

#include <mutex>

#include "PdfRecordingDevice.h"

namespace {

// poppler reports what it finds wrong in a file on standard error; a job's own message says it.
void Quiet(ErrorCategory, Goffset, const char*) {}

void StartPoppler() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(&Quiet);
  });
}

bool StopRecording(void* device) { return static_cast<PdfRecordingDevice*>(device)->Failed(); }

}  // namespace

PdfJobReader::PdfJobReader(const standin::OpenOptions& options, PictureBudget& budget)
    : m_options(options), m_budget(budget) {}

bool PdfJobReader::Read(std::string_view bytes, std::vector<standin::Page>& pages, std::string& error) {
  // A cut-off file is refused rather than printed with what poppler can rebuild of it.
  const std::string_view tail = bytes.substr(bytes.size() > 2048 ? bytes.size() - 2048 : 0);
  if (tail.find("%%EOF") == std::string_view::npos) {
    error = "truncated PDF: the file ends before its end-of-file marker";
    return false;
  }
  StartPoppler();
  auto* stream = new MemStream(bytes.data(), 0, static_cast<Goffset>(bytes.size()), Object(objNull));
  PDFDoc document(stream);
  if (!document.isOk()) {
    error = document.getErrorCode() == errEncrypted
                ? "the PDF is protected by a password"
                : "damaged PDF: it cannot be read (poppler error " + std::to_string(document.getErrorCode()) + ")";
    return false;
  }
  const int count = document.getNumPages();
  if (count <= 0) {
    error = "damaged PDF: it has no page";
    return false;
  }
  if (static_cast<std::uint64_t>(count) > m_options.maxPages) {
    error = "PDF of " + std::to_string(count) + " pages, more than the limit of " + std::to_string(m_options.maxPages);
    return false;
  }
  PdfRecordingDevice device(m_options, m_budget, document.getXRef());
  for (int number = 1; number <= count; ++number) {
    document.displayPage(&device, number, 72, 72, 0, false, true, true, &StopRecording, &device);
    standin::Page page = device.TakePage();
    if (device.Failed()) {
      error = "PDF page " + std::to_string(number) + ": " + device.Failure();
      return false;
    }
    if (!(page.width > 0 && page.height > 0 && page.width <= m_options.maxPageSide &&
          page.height <= m_options.maxPageSide)) {
      error = "PDF page " + std::to_string(number) + ": its size is not a sensible page size";
      return false;
    }
    pages.push_back(std::move(page));
  }
  return true;
}
