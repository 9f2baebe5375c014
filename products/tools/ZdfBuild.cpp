// ocel_zdfbuild OUTPUT SQL...: builds a product data file from its SQL source. The output is
// written anew; each source file runs in one transaction, in the order given.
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
  if (argc < 3) {
    std::fprintf(stderr, "usage: ocel_zdfbuild OUTPUT SQL...\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  const std::filesystem::path partial = output.string() + ".partial";
  std::filesystem::create_directories(output.parent_path());
  std::filesystem::remove(partial);

  sqlite3* db = nullptr;
  bool ok = sqlite3_open(partial.c_str(), &db) == SQLITE_OK;
  for (int i = 2; ok && i < argc; ++i) ok = RunFile(db, argv[i]);
  sqlite3_close(db);
  if (!ok) {
    std::filesystem::remove(partial);
    return 1;
  }
  // Only a complete file takes the output's name.
  std::filesystem::rename(partial, output);
  return 0;
}
