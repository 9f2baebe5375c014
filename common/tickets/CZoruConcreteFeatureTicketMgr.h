// Questions about the printer's inputs and media: the input sources with their kinds, the roll
// widths, and the localized names of media types and paper sources. Every question uses the data
// file that the calling thread already has open (SetTicket opens it).
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "common/media/MediaInfo.h"
#include "common/tickets/CZoruTicketManager.h"

class Database;

class CZoruConcreteFeatureTicketMgr : public CZoruTicketManager {
 public:
  // The SQLite result of opening the file on the calling thread's connection.
  [[nodiscard]] DWORD SetTicket(LPCWSTR dataFilePath) override;

  // One record per input-source option (4117), in the data file's order; 0, or ZORU_FAILURE
  // without a connection.
  [[nodiscard]] DWORD getInputSourceDetailsFromOptionID(DWORD* count, std::vector<_TMediaInfo>& inputs);
  // Roll-width option (4314) -> width in micrometres; nonzero when no option is found.
  DWORD GetSupportedRollWidths(std::map<DWORD, DWORD>& rollWidths);
  // The localized name of a media type (option of 4116; 0 stands for 1) into 260 characters.
  [[nodiscard]] DWORD DWGetInstalledMediaTypeString(LONG mediaId, LPWSTR name);
  // The localized name of a paper source (option of 4117) into 260 characters.
  [[nodiscard]] DWORD DWGetPaperSourceString(DWORD optionId, LPWSTR name);

 private:
  struct NameQuery;
  // Runs a StringID query whose one parameter is bound to the option as decimal text and puts
  // that string's localized text into name.
  [[nodiscard]] DWORD LocalizedNameOfOption(const NameQuery& query, LONG optionId, LPWSTR name);
};
