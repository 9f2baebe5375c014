// The categories of the paper size's options, one rule for every reader of them: the model and its
// features, the settings importer, the ticket handlers, the trees and the device capabilities.
// 0 and 1 are the data file's papers, 2 and 3 the custom forms; 4 and 5 are the papers' oversize
// twins and 6 and 7 the forms', which are for applications (asked for by their paper number) and
// are printed at the oversize layout, without margins; 8 is an entry that stands for no paper.
#pragma once

#include <windows.h>

namespace papercategory {

inline bool IsOversize(DWORD category) { return category >= 4 && category <= 7; }
inline bool IsCustomForm(DWORD category) { return category == 2 || category == 3 || category == 6 || category == 7; }
// An oversize twin of one of the data file's papers (not of a custom form).
inline bool IsOversizeTwinOfPaper(DWORD category) { return IsOversize(category) && !IsCustomForm(category); }
// The entry no marking of papers touches.
constexpr DWORD LeftAlone = 8;

}  // namespace papercategory
