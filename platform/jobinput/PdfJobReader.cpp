#include "PdfJobReader.h"

#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>

#include <mutex>
#include <string>

#include "JobInputTexts.h"
#include "PdfRecordingDevice.h"
#include "TransparencyFlattener.h"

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

// How far up its page tree a page's size is looked for; a deeper tree, or parents in a loop, give
// the page none.
constexpr int kPageTreeDepth = 64;

// Why the page names no size of its own, or empty when it does: a MediaBox of four numbers, not all
// 0, on the page or the nearest above it in its page tree. poppler lays a page without one on
// Letter, a size the file never asked for.
std::string NoSizeProblem(XRef* xref, Page* page) {
  if (xref == nullptr || page == nullptr) return std::string();
  Object node = xref->fetch(page->getRef());
  if (!node.isDict()) return std::string();
  bool emptyBox = false;
  for (int depth = 0; node.isDict() && depth < kPageTreeDepth; ++depth) {
    const Object box = node.dictLookup("MediaBox");
    if (box.isArray() && box.arrayGetLength() == 4) {
      bool numbers = true;
      bool zero = true;
      for (int at = 0; at < 4; ++at) {
        const Object corner = box.arrayGet(at);
        numbers = numbers && corner.isNum();
        zero = zero && corner.isNum() && corner.getNum() == 0;
      }
      if (numbers && !zero) return std::string();
      emptyBox = emptyBox || (numbers && zero);
    }
    Object above = node.dictLookup("Parent");
    node = std::move(above);
  }
  return JobInputTexts::Text(emptyBox ? JobInputText::MediaBoxZero : JobInputText::NoMediaBox);
}

}  // namespace

PdfJobReader::PdfJobReader(std::string_view bytes, const standin::OpenOptions& options)
    : m_options(options), m_budget(m_options), m_bytes(bytes) {}

PdfJobReader::~PdfJobReader() = default;

std::unique_ptr<standin::PrintDocument> PdfJobReader::Read(std::string_view bytes, const standin::OpenOptions& options,
                                                           std::string& error) {
  // A cut-off file is refused rather than printed with what poppler can rebuild of it.
  const std::string_view tail = bytes.substr(bytes.size() > 2048 ? bytes.size() - 2048 : 0);
  if (tail.find("%%EOF") == std::string_view::npos) {
    error = JobInputTexts::Text(JobInputText::TruncatedPdf);
    return nullptr;
  }
  StartPoppler();
  std::unique_ptr<PdfJobReader> reader(new PdfJobReader(bytes, options));
  auto* stream =
      new MemStream(reader->m_bytes.data(), 0, static_cast<Goffset>(reader->m_bytes.size()), Object(objNull));
  reader->m_document = std::make_unique<PDFDoc>(stream);
  const PDFDoc& document = *reader->m_document;
  if (!document.isOk()) {
    error = document.getErrorCode() == errEncrypted
                ? JobInputTexts::Text(JobInputText::PdfPassword)
                : JobInputTexts::Text(JobInputText::DamagedPdf, {std::to_string(document.getErrorCode())});
    return nullptr;
  }
  const int count = reader->m_document->getNumPages();
  if (count <= 0) {
    error = JobInputTexts::Text(JobInputText::PdfNoPage);
    return nullptr;
  }
  if (static_cast<std::uint64_t>(count) > options.maxPages) {
    error =
        JobInputTexts::Text(JobInputText::PdfTooManyPages, {std::to_string(count), std::to_string(options.maxPages)});
    return nullptr;
  }
  reader->m_device =
      std::make_unique<PdfRecordingDevice>(reader->m_options, reader->m_budget, reader->m_document->getXRef());
  std::vector<standin::Page> sizes;
  for (int number = 1; number <= count; ++number) {
    standin::Page page;
    if (!reader->RecordPage(number, page, error)) return nullptr;
    sizes.push_back(standin::Page{page.width, page.height, {}, {}, page.fitToPaper});
  }
  return std::make_unique<standin::PrintDocument>(std::move(sizes), std::move(reader));
}

bool PdfJobReader::Record(ULONG index, standin::Page& page, std::string& error) {
  // Its pictures were counted with all the document's as the file was read.
  m_budget.StartAgain();
  return RecordPage(static_cast<int>(index) + 1, page, error);
}

bool PdfJobReader::RecordPage(int number, standin::Page& page, std::string& error) {
  PDFDoc& document = *m_document;
  PdfRecordingDevice& device = *m_device;
  if (const std::string problem = NoSizeProblem(document.getXRef(), document.getPage(number)); !problem.empty()) {
    error = JobInputTexts::Text(JobInputText::PdfPage, {std::to_string(number), problem});
    return false;
  }
  document.displayPage(&device, number, 72, 72, 0, false, true, true, &StopRecording, &device);
  page = device.TakePage();
  if (device.Failed()) {
    error = JobInputTexts::Text(JobInputText::PdfPage, {std::to_string(number), device.Failure()});
    return false;
  }
  if (!(page.width > 0 && page.height > 0 && page.width <= m_options.maxPageSide &&
        page.height <= m_options.maxPageSide)) {
    error = JobInputTexts::Text(JobInputText::PdfPage,
                                {std::to_string(number), JobInputTexts::Text(JobInputText::NotASensiblePageSize)});
    return false;
  }
  if (!device.Transparent().Empty() &&
      !TransparencyFlattener(m_options, m_budget).Flatten(document, number, device.Transparent(), page, error)) {
    error = JobInputTexts::Text(JobInputText::PdfPage, {std::to_string(number), error});
    return false;
  }
  return true;
}
