// The value texts of the job-language settings, by the index the private PDEV record holds. The
// indexes come from the devmode, so every lookup is checked against its table.
#pragma once

#include <windows.h>

struct JobValueTable {
  LPCWSTR name;  // for the log
  const LPCSTR* texts;
  DWORD count;
};

namespace JobValueTables {
extern const JobValueTable OffOn;
extern const JobValueTable CutterJob;
extern const JobValueTable PrintArea;
extern const JobValueTable RenderMode;
extern const JobValueTable ColorSpace;
extern const JobValueTable ColorSpaceIcc;
extern const JobValueTable CollateScope;
extern const JobValueTable PrintingOrder;
extern const JobValueTable PageStacking;
extern const JobValueTable Preview;
extern const JobValueTable MediaDestination;
extern const JobValueTable FoldingMethod;
extern const JobValueTable PrivacyLevel;
extern const JobValueTable MarginsPolicy;
extern const JobValueTable Language;
extern const JobValueTable EmulatedPrinter;

// The text of the index, or null (with a log line) for an index outside the table.
LPCSTR Text(const JobValueTable& table, DWORD index);

// PCL3GUI media type and media code of a media id; an id not in the map gives (0, 0).
struct PclMedia {
  LONG type;
  DWORD code;
};
PclMedia PclMediaOf(LONG mediaId);
}  // namespace JobValueTables
