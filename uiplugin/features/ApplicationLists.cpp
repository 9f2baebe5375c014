/*
 * Holds the rows of the application lists and the linear search that matches a name and major
 * version against one of them. The rows are built by constexpr helpers, so the tables are constant
 * data, ready before any dynamic initialisation runs.
 */
#include "uiplugin/features/ApplicationLists.h"

#include <cstring>

namespace {

// The version 0 is a filler: the search accepts an AnyVersion row before it looks at the version.
constexpr ApplicationRule Any(const char* name) { return {name, 0, ApplicationRule::AnyVersion}; }
constexpr ApplicationRule Equal(const char* name, DWORD version) {
  return {name, version, ApplicationRule::EqualVersion};
}
constexpr ApplicationRule UpTo(const char* name, DWORD version) {
  return {name, version, ApplicationRule::UpToVersion};
}

}  // namespace

// The bound comes from the header and must change with the rows. Too many rows do not compile, but
// too few leave a zeroed row whose null name would reach strcmp.
const ApplicationRule CopiesApplications[CopiesApplicationCount] = {
    Any("ACAD"),           Any("ACADLT"),         Equal("PHOTOSHOP", 13), Equal("EXCEL", 11), Equal("EXCEL", 12),
    Equal("ACRORD32", 10), Equal("ACROBAT", 10),  UpTo("ILLUSTRATOR", 6), Any("OUTLOOK"),     UpTo("USTATION", 8),
    Equal("POWERPNT", 11), Equal("POWERPNT", 12), UpTo("AIFHICAD", 15),
};

const ApplicationRule FirstCollateApplications[FirstCollateApplicationCount] = {
    Equal("WINWORD", 11), Equal("WINWORD", 12), UpTo("CORELDRW", 15), UpTo("REVIT", 20120221),
    UpTo("MSPAINT", 6),   UpTo("NOTEPAD", 6),   UpTo("IEXPLORE", 10), UpTo("WORDPAD", 6),
};

const ApplicationRule SecondCollateApplications[SecondCollateApplicationCount] = {
    Any("WINWORD"),       Any("EXPLORER"),        Any("NOTEPAD++"),
    Any("NOTEPAD"),       Equal("PHOTOSHOP", 12), Equal("PHOTOSHOP", 11),
    Equal("ACRORD32", 9), Equal("ACRORD32", 11),  Equal("ACROBAT", 9),
    Equal("ACROBAT", 11), Any("EXCEL"),           Any("WINPROJ"),
    Any("MMC"),           Any("CHROME"),          Any("CORELDRW"),
    Any("ARCMAP"),        Any("VECTORWORKS2011"), Any("VECTORWORKS2012"),
    Any("POWERPNT"),      Any("MAPINFOW"),        Any("DESIGNREVIEW"),
    Any("SKETCHUP"),      Any("VISIO"),           Any("FIREFOX"),
    Any("QUARKXPRESS"),
};

// The comparison is case-sensitive, so the caller passes the name in upper case. A null list or
// name counts as not listed.
bool IsApplicationListed(const ApplicationRule* list, size_t count, const char* name, DWORD version) {
  if (list == nullptr || name == nullptr) return false;
  for (size_t index = 0; index < count; ++index) {
    const ApplicationRule& row = list[index];
    // A name may have several rows, so a row whose rule fails does not end the search: EXCEL 12
    // fails the row for 11 and matches the next, while EXCEL 13 runs through the whole copies list
    // and gives false.
    if (std::strcmp(row.name, name) != 0) continue;
    if (row.rule == ApplicationRule::AnyVersion ||
        (row.rule == ApplicationRule::EqualVersion && version == row.version) ||
        (row.rule == ApplicationRule::UpToVersion && version <= row.version)) {
      return true;
    }
  }
  return false;
}
