/*
 * Clears a colour map's cache and frees the map; Destroy ignores wRefCount, so it is for the last
 * holder.
 */
#include "engine/color/ColorMap.h"

#include <cstring>

void _TColorMap::ResetCache() {
  if (pCache) std::memset(pCache, 0xFF, sizeof(_TCacheEntry) * kCacheEntries);
}

void _TColorMap::Destroy(_TColorMap* map) {
  if (!map) return;
  delete[] map->pStride1;
  delete[] map->pStride2;
  for (BYTE* table : map->apTables) delete[] table;
  delete[] map->pNeutral;
  delete[] map->pCache;
  delete map;
}
