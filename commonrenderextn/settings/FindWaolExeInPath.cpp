/*
 * Scans the path once, counting how many pattern letters match in a row and where that run began.
 * Only ASCII letters are folded to upper case; a null or empty path gives -1.
 */
#include "commonrenderextn/settings/FindWaolExeInPath.h"

namespace {

constexpr WCHAR kPattern[] = u"WAOL.EXE";
constexpr int kPatternLength = 8;

WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

}  // namespace

int FindWaolExeInPath(LPCWSTR path) {
  if (path == nullptr || path[0] == 0) return -1;
  int matched = 0;
  int start = 0;
  for (int position = 0; path[position] != 0; ++position) {
    if (Upper(path[position]) == kPattern[matched]) {
      if (++matched == kPatternLength) return start;
    } else {
      matched = 0;
      start = position + 1;
    }
  }
  return -1;
}
