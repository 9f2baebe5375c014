// The job text form: one drawing call a line, read exactly into pages (the README's "Job input"
// describes it). Any line it does not understand ends the reading with the line's number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PictureBudget.h"
#include "standin/PrintDocument.h"

class TextJobReader {
 public:
  // Pictures named by an image line are found relative to baseFolder; empty: image lines refused.
  TextJobReader(std::string baseFolder, const standin::OpenOptions& options, PictureBudget& budget);

  bool Read(std::string_view text, std::vector<standin::Page>& pages, std::string& error);

 private:
  class Line;
  bool ReadLine(Line& line, std::vector<standin::Page>& pages, std::string& error);
  bool ReadShape(Line& line, standin::PagePath& path, std::string& error);
  bool ReadPicture(Line& line, standin::ImageRecord& record, std::string& error);

  std::string m_baseFolder;
  const standin::OpenOptions& m_options;
  PictureBudget& m_budget;
  double m_unit = 1;     // points of a number without its own unit
  int32_t m_clip = -1;   // the clip of the next drawing
};
