/*
 * Reads a strings script through the resource reader, then unpacks its unnamed English
 * string-table blocks into the id-to-text map. A failed read returns before the map is touched.
 * Entries already in the map stay unless the script gives the same id again.
 */
#include "tools/featureids/StringScriptTexts.h"

#include "tools/rescomp/ResourceSet.h"
#include "tools/rescomp/ScriptReader.h"

namespace featureids {

namespace {

constexpr uint16_t kEnglish = 1033;

// A string-table block holds 16 counted UTF-16 texts; block b holds ids (b - 1) * 16 to b * 16 - 1.
void ReadBlock(const rescomp::Resource& block, StringScriptTexts::Texts& texts) {
  const std::vector<uint8_t>& data = block.data;
  size_t at = 0;
  // A block cut short ends the loop here or at the length check, keeping the texts before the cut.
  for (uint32_t entry = 0; entry < 16 && at + 2 <= data.size(); ++entry) {
    const size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    if (at + 2 * length > data.size()) return;
    std::u16string text;
    for (size_t i = 0; i < length; ++i, at += 2) text += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    // Empty slots get no entry; block 2, entry 3 becomes id 19.
    if (!text.empty()) texts[(static_cast<uint32_t>(block.name.number) - 1) * 16 + entry] = text;
  }
}

}  // namespace

bool StringScriptTexts::Read(const std::string& scriptPath, Texts& texts, std::string& error) {
  rescomp::ResourceSet set;
  rescomp::ScriptReader reader(scriptPath);
  if (!reader.Read(set)) {
    error = reader.Error();
    return false;
  }
  for (const rescomp::Resource& resource : set.Sorted()) {
    if (!resource.type.named && resource.type.number == rescomp::kTypeString && !resource.name.named &&
        resource.language == kEnglish) {
      ReadBlock(resource, texts);
    }
  }
  return true;
}

}  // namespace featureids
