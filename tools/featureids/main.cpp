// ocel_featureids OUTPUT STRINGS DATA: writes the header of named feature ids (see FeatureIdHeader.h)
// for the product data file DATA, naming features after the texts of the strings script STRINGS.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tools/featureids/FeatureIdHeader.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ocel_featureids OUTPUT STRINGS DATA\n");
    return 2;
  }
  featureids::StringScriptTexts::Texts texts;
  std::string error;
  if (!featureids::StringScriptTexts::Read(argv[2], texts, error)) {
    std::fprintf(stderr, "ocel_featureids: %s\n", error.c_str());
    return 1;
  }
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(argv[3], &raw, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
  if (opened != SQLITE_OK) {
    std::fprintf(stderr, "ocel_featureids: cannot open %s\n", argv[3]);
    return 1;
  }
  featureids::FeatureIdHeader header;
  if (!header.Read(raw, texts)) {
    std::fprintf(stderr, "ocel_featureids: %s\n", header.Error().c_str());
    return 1;
  }
  // Only a whole header takes the output's name.
  const std::filesystem::path output = argv[1];
  const std::filesystem::path partial = output.string() + ".partial";
  std::filesystem::create_directories(output.parent_path());
  // A header that says the same is left as it is, so that a change of the data that names no
  // feature anew does not rebuild what includes it.
  {
    std::ifstream existing(output, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
    if (existing.good() || existing.eof()) {
      if (before == header.Text()) return 0;
    }
  }
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << header.Text();
    if (!out) {
      std::fprintf(stderr, "ocel_featureids: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  std::filesystem::rename(partial, output);
  return 0;
}
