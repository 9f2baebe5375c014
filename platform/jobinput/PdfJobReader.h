// PDF jobs through poppler's output-device interface: each page's paths, fills, strokes, clips,
// pictures and glyphs recorded into the page model at the level the platform hands a driver.
//
// Every page is recorded once as the file is read, so that a file any page of which cannot be read
// is refused before anything prints; the document then holds the pages' sizes only, and a page is
// recorded again as it prints. A long document so holds one page's drawing at a time, and what its
// pages share (the file, its fonts) once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "PictureBudget.h"
#include "standin/PrintDocument.h"

class PDFDoc;
class PdfRecordingDevice;

class PdfJobReader : public standin::PageRecorder {
 public:
  // The document of a PDF file's bytes (kept in a copy), or null with a message in error.
  static std::unique_ptr<standin::PrintDocument> Read(std::string_view bytes, const standin::OpenOptions& options,
                                                      std::string& error);
  ~PdfJobReader() override;
  PdfJobReader(const PdfJobReader&) = delete;
  PdfJobReader& operator=(const PdfJobReader&) = delete;

  bool Record(ULONG index, standin::Page& page, std::string& error) override;

 private:
  PdfJobReader(std::string_view bytes, const standin::OpenOptions& options);
  // Page number (from 1) recorded, its pictures taken from the budget; false with a message.
  bool RecordPage(int number, standin::Page& page, std::string& error);

  const standin::OpenOptions m_options;
  PictureBudget m_budget;
  const std::string m_bytes;
  std::unique_ptr<PDFDoc> m_document;
  std::unique_ptr<PdfRecordingDevice> m_device;
};
