// The job text form: one drawing call a line, read exactly into pages (docs/man/ocel-job.5.md
// describes it). Any line it does not understand ends the reading with the line's number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PageBuilder.h"
#include "PictureBudget.h"
#include "standin/PrintDocument.h"

class TextJobReader {
 public:
  // Pictures and fonts named by a relative path are found in baseFolder; empty: no pictures, and
  // fonts only by their full path.
  TextJobReader(std::string baseFolder, const standin::OpenOptions& options, PictureBudget& budget);

  bool Read(std::string_view text, std::vector<standin::Page>& pages, std::string& error);

 private:
  class Line;
  bool ReadLine(Line& line, std::vector<standin::Page>& pages, std::string& error);
  bool ReadDrawing(const std::string& call, Line& line, std::string& error);
  bool ReadShape(Line& line, standin::PagePath& path, std::string& error);
  bool ReadPicture(Line& line, standin::ImageRecord& record, std::string& error);
  // A file named by the job: a full path, or one relative to the job's folder.
  bool Resolve(const std::string& file, std::string& path) const;

  std::string m_baseFolder;
  const standin::OpenOptions& m_options;
  PictureBudget& m_budget;
  PageBuilder m_page;
  bool m_started = false;  // a page line was read
  double m_unit = 1;       // points of a number without its own unit
  int32_t m_clip = -1;     // the clip of the next drawing
};
