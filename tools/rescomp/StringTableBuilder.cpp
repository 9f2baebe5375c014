/*
 * Keeps the texts in a map ordered by language and id, then regroups them into blocks and writes a
 * resource for each block that holds at least one text.
 */
#include "tools/rescomp/StringTableBuilder.h"

#include <array>

namespace rescomp {

namespace {
constexpr size_t kStringsPerBlock = 16;

void AppendWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
}  // namespace

bool StringTableBuilder::Add(uint16_t language, uint16_t id, std::u16string text) {
  // An existing key makes emplace do nothing, so the first text stays.
  return m_texts.emplace(std::make_pair(language, id), std::move(text)).second;
}

void StringTableBuilder::EmitInto(ResourceSet& set) const {
  // (language, block) -> the block's 16 texts; empty slots stay empty (length 0).
  std::map<std::pair<uint16_t, uint16_t>, std::array<std::u16string, kStringsPerBlock>> blocks;
  for (const auto& [key, text] : m_texts) {
    // Id 3073 goes to block 193, slot 1.
    const uint16_t block = static_cast<uint16_t>((key.second >> 4) + 1);
    blocks[{key.first, block}][key.second & 15] = text;
  }
  for (const auto& [key, texts] : blocks) {
    Resource resource;
    resource.type = ResourceId::Number(kTypeString);
    resource.name = ResourceId::Number(key.second);
    resource.language = key.first;
    for (const std::u16string& text : texts) {
      // The length counts UTF-16 units without a terminator. An empty slot still writes its zero,
      // since entries are found by position.
      AppendWord(resource.data, static_cast<uint16_t>(text.size()));
      for (char16_t c : text) AppendWord(resource.data, static_cast<uint16_t>(c));
    }
    set.Add(std::move(resource));
  }
}

}  // namespace rescomp
