// Collects the strings of a script and lays them out as the platform's string-table resources:
// per language, blocks of 16 counted UTF-16 strings; string id n lies in block (n >> 4) + 1 as
// entry n & 15.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "tools/rescomp/ResourceSet.h"

namespace rescomp {

class StringTableBuilder {
 public:
  // False when the id already has a text in that language.
  bool Add(uint16_t language, uint16_t id, std::u16string text);
  // Adds one RT_STRING resource per language and block to the set.
  void EmitInto(ResourceSet& set) const;

 private:
  std::map<std::pair<uint16_t, uint16_t>, std::u16string> m_texts;  // (language, id) -> text
};

}  // namespace rescomp
