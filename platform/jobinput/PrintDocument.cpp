/*
 * Turns the bytes of a job into pages and hands those pages out for measuring and playing. The
 * leading bytes choose the reader: a picture, a PDF or the text form. A document either holds its
 * pages complete, or has a recorder that records a page's drawing when that page is asked for.
 * PlayPage, PlayInStrips and PageAt get their page from Drawn, which keeps the last recorded page
 * in m_held, so going back and forth between pages records them again.
 */
#include "standin/PrintDocument.h"

#include <cmath>

#include "JobFile.h"
#include "JobInputTexts.h"
#include "PagePlayer.h"
#include "PdfJobReader.h"
#include "PictureBudget.h"
#include "PictureDecoder.h"
#include "PictureJobReader.h"
#include "TextJobReader.h"

namespace standin {

namespace {

bool IsPdf(std::string_view bytes) {
  // Some writers put a few bytes of junk before the header; readers accept it within the first kilobyte.
  return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

// Text, not binary: no NUL and no other control byte than tab, line feed and carriage return.
bool IsText(std::string_view bytes) {
  for (char c : bytes.substr(0, 4096)) {
    const auto b = static_cast<unsigned char>(c);
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
    // negative, so below 0x20, and the text refused.
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PrintDocument> PrintDocument::Open(const std::string& path, std::string& error,
                                                   const OpenOptions& options) {
  std::string bytes;
  if (!ReadJobFile(path, options.maxFileBytes, bytes, error)) return nullptr;
  const size_t slash = path.find_last_of('/');
  // "/a/job.txt" gives "/a", "/job.txt" gives "/" and "job.txt" gives ".". The folder is not empty
  // in any of these, which the text reader needs to allow pictures.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::unique_ptr<PrintDocument> document = FromBytes(bytes, folder, error, options);
  if (!document) error = path + ": " + error;
  return document;
}

std::unique_ptr<PrintDocument> PrintDocument::FromBytes(std::string_view bytes, const std::string& baseFolder,
                                                        std::string& error, const OpenOptions& options) {
  std::vector<Page> pages;
  PictureBudget budget(options);
  bool read = false;
  // Tested first because IsText accepts empty input, and the text reader would then complain of a
  // missing page instead.
  if (bytes.empty()) {
    error = JobInputTexts::Text(JobInputText::EmptyJob);
  } else if (PictureDecoder::IsPng(bytes) || PictureDecoder::IsJpeg(bytes)) {
    read = PictureJobReader::Read(bytes, options, budget, pages, error);
  } else if (IsPdf(bytes)) {
    // Asked before IsText, since the start of a PDF may hold no control bytes and would pass as
    // text.
    return PdfJobReader::Read(bytes, options, error);
  } else if (IsText(bytes)) {
    read = TextJobReader(baseFolder, options, budget).Read(bytes, pages, error);
  } else {
    error = JobInputTexts::Text(JobInputText::NotAJobFile);
  }
  if (!read) return nullptr;
  return std::make_unique<PrintDocument>(std::move(pages));
}

PrintDocument::PrintDocument(std::vector<Page> pages) : m_pages(std::move(pages)) {}

// The held index starts at the page count, a value no valid index has, so the first request
// records.
PrintDocument::PrintDocument(std::vector<Page> pages, std::unique_ptr<PageRecorder> recorder)
    : m_pages(std::move(pages)), m_recorder(std::move(recorder)), m_heldIndex(static_cast<ULONG>(m_pages.size())) {}

PrintDocument::~PrintDocument() = default;

SIZEL PrintDocument::PageSizeMicrometres(ULONG index) const {
  if (index >= m_pages.size()) return SIZEL{0, 0};
  const Page& page = m_pages[index];
  return SIZEL{static_cast<LONG>(std::lround(page.width * 25400.0 / 72.0)),
               static_cast<LONG>(std::lround(page.height * 25400.0 / 72.0))};
}

SIZEL PrintDocument::PageSizePixels(ULONG index, LONG dpiX, LONG dpiY) const {
  if (index >= m_pages.size()) return SIZEL{0, 0};
  const Page& page = m_pages[index];
  return SIZEL{static_cast<LONG>(std::lround(page.width * dpiX / 72.0)),
               static_cast<LONG>(std::lround(page.height * dpiY / 72.0))};
}

bool PrintDocument::HasPage(ULONG index, std::string& error) const {
  if (index < m_pages.size()) return true;
  error =
      JobInputTexts::Text(JobInputText::PageOfDocument, {std::to_string(index + 1), std::to_string(m_pages.size())});
  return false;
}

const Page* PrintDocument::Drawn(ULONG index, std::string& error) const {
  if (!HasPage(index, error)) return nullptr;
  if (!m_recorder) return &m_pages[index];
  if (m_heldIndex != index) {
    // The page held before goes first, so that two pages' drawings are never held at once.
    m_held = Page{};
    // Marks m_held as empty before recording, so that a failed Record cannot leave the old index
    // standing for a cleared page.
    m_heldIndex = PageCount();
    if (!m_recorder->Record(index, m_held, error)) {
      m_held = Page{};
      return nullptr;
    }
    m_heldIndex = index;
  }
  return &m_held;
}

// Has no way to report an error: if recording fails, the caller gets the entry of m_pages instead.
// The index must be below PageCount().
const Page& PrintDocument::PageAt(ULONG index) const {
  std::string error;
  const Page* page = Drawn(index, error);
  return page != nullptr ? *page : m_pages[index];
}

BOOL PrintDocument::PlayPage(ULONG index, const PlayTarget& target, std::string& error) const {
  const Page* page = Drawn(index, error);
  if (page == nullptr) return FALSE;
  return PagePlayer(*page, target).Play(error);
}

std::unique_ptr<PageStrips> PrintDocument::PlayInStrips(ULONG index, const PlayTarget& target,
                                                        std::string& error) const {
  const Page* page = Drawn(index, error);
  if (page == nullptr) return nullptr;
  return std::make_unique<PagePlayer>(*page, target);
}

}  // namespace standin
