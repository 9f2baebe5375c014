// The resource compiler: turns a resource script into a C++ source holding the module's
// resource blob.  Usage: ocel_rescomp <script> <output.cpp> [<depfile>]
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/rescomp/BlobWriter.h"
#include "tools/rescomp/ScriptReader.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: ocel_rescomp <script> <output.cpp> [<depfile>]\n";
    // Status 2 stands for a wrong call, 1 for a script that cannot be read or an output that
    // cannot be written.
    return 2;
  }
  const std::string script = argv[1];
  const std::string output = argv[2];

  rescomp::ResourceSet set;
  rescomp::ScriptReader reader(script);
  if (!reader.Read(set)) {
    std::cerr << reader.Error() << "\n";
    return 1;
  }

  const std::vector<uint8_t> blob = rescomp::BlobWriter::Build(set);
  // Writing goes to a second file first, so a failed write leaves an earlier output in place. The
  // inner block closes the stream before the rename.
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    rescomp::BlobWriter::WriteSource(out, blob, std::filesystem::path(script).filename().string());
    if (!out) {
      std::cerr << "cannot write " << temporary << "\n";
      return 1;
    }
  }
  std::filesystem::rename(temporary, output);

  if (argc == 4) {
    std::ofstream dep(argv[3], std::ios::trunc);
    dep << output << ":";
    // One make rule: the output depends on the files the script names. The script itself is not
    // among them.
    for (const std::string& input : reader.Inputs()) dep << " " << input;
    dep << "\n";
  }
  return 0;
}
