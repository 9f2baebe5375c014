#include "PdfJobReader.h"

PdfJobReader::PdfJobReader(const standin::OpenOptions& options, PictureBudget& budget)
    : m_options(options), m_budget(budget) {}

bool PdfJobReader::Read(std::string_view, std::vector<standin::Page>&, std::string& error) {
  error = "PDF jobs are not read yet";
  return false;
}
