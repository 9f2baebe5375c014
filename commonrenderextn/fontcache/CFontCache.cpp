/*
 * Tells the caller whether a character must be defined, downloaded or merely printed, and records
 * it as downloaded in the same call. A caller given NO_CHAR or NO_FONT must therefore do the
 * download, since the next look-up answers HIT.
 */
#include "commonrenderextn/fontcache/CFontCache.h"

#include <cstring>

#include "common/diagnostics/ZLog.h"

namespace {
constexpr WCHAR kDoesItHit[] = u"CFontCache::DoesItHit";
}

DWORD CFontCache::DoesItHit(WCHAR code, ULONG fontId, DWORD* softFontId) {
  const BYTE high = static_cast<BYTE>(code >> 8);
  const BYTE low = static_cast<BYTE>(code & 0xFF);
  // Different fonts can share a bucket, so the full fontId and high byte are compared below.
  const DWORD bucket = ((fontId ^ high) & 0xFFFF) % kEntries;
  Entry& entry = m_entries[bucket];
  const DWORD bit = 1u << (low & 31);
  DWORD answer;
  if (entry.inUse && entry.fontId == fontId && entry.highByte == high) {
    // Low byte 0x41 is word 2, bit 1.
    if (entry.downloaded[low >> 5] & bit) {
      ZLogMessage(LogLevel::General, kDoesItHit, __LINE__, u"HIT\t");
      answer = HIT;
    } else {
      entry.downloaded[low >> 5] |= bit;
      ZLogMessage(LogLevel::General, kDoesItHit, __LINE__, u"NO_CHAR");
      answer = NO_CHAR;
    }
  } else {
    // An empty entry, or one of another font: it becomes this font's, holding only this character.
    if (!entry.inUse) ZLogMessage(LogLevel::General, kDoesItHit, __LINE__, u"NO_FONT assigning fontID");
    entry.inUse = TRUE;
    entry.fontId = fontId;
    entry.highByte = high;
    // Stale bits would answer HIT for characters only the previous font had.
    std::memset(entry.downloaded, 0, sizeof(entry.downloaded));
    entry.downloaded[low >> 5] = bit;
    answer = NO_FONT;
  }
  if (softFontId) *softFontId = bucket;
  ZLogMessage(LogLevel::General, kDoesItHit, __LINE__, u"returning fontID=%d", static_cast<int>(bucket));
  return answer;
}
