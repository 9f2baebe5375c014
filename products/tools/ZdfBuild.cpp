// ocel_zdfbuild [--from BASE] OUTPUT SQL...: builds a product data file from its SQL source, or
// from a copy of the data file BASE changed by the SQL. The output is written anew; each source
// file runs in one transaction, in the order given.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool RunFile(sqlite3* db, const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ocel_zdfbuild: cannot read %s\n", path);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string sql = "BEGIN;\n" + text.str() + "\nCOMMIT;";
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "ocel_zdfbuild: %s: %s\n", path, message != nullptr ? message : "error");
    sqlite3_free(message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fromBase = argc > 1 && std::string(argv[1]) == "--from";
  const int first = fromBase ? 3 : 1;  // the output's argument
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: ocel_zdfbuild [--from BASE] OUTPUT SQL...\n");
    return 2;
  }
  const std::filesystem::path output = argv[first];
  const std::filesystem::path partial = output.string() + ".partial";
  std::filesystem::create_directories(output.parent_path());
  std::filesystem::remove(partial);
  std::error_code copyError;
  if (fromBase && !std::filesystem::copy_file(argv[2], partial, copyError)) {
    std::fprintf(stderr, "ocel_zdfbuild: cannot copy %s\n", argv[2]);
    return 1;
  }

  sqlite3* db = nullptr;
  bool ok = sqlite3_open(partial.c_str(), &db) == SQLITE_OK;
  for (int i = first + 1; ok && i < argc; ++i) ok = RunFile(db, argv[i]);
  sqlite3_close(db);
  if (!ok) {
    std::filesystem::remove(partial);
    return 1;
  }
  // Only a complete file takes the output's name.
  std::filesystem::rename(partial, output);
  return 0;
}
