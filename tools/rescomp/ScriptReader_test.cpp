#include "tools/rescomp/ScriptReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rescomp {
namespace {

class ScriptReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() / ("rescomp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = m_folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::filesystem::path m_folder;
};

TEST_F(ScriptReaderTest, ReadsStringsFilesAndVersion) {
  Write("blob.bin", "XYZ");
  const std::string script = Write("ok.rsc",
                                   "# comment\n"
                                   "LANGUAGE 1031\n"
                                   "STRING 3073 \"Gr\xC3\xB6\xC3\x9F"
                                   "e \\\"A\\\"\"  # trailing comment\n"
                                   "FILE Data 0x10 \"blob.bin\"\n"
                                   "VERSION\n  FILEVERSION 1.2\n  VALUE \"FileVersion\" \"1.2\"\nEND\n");
  ResourceSet set;
  ScriptReader reader(script);
  ASSERT_TRUE(reader.Read(set)) << reader.Error();
  const std::vector<Resource> resources = set.Sorted();
  ASSERT_EQ(resources.size(), 3u);
  EXPECT_EQ(resources[0].type, ResourceId::Name(u"DATA"));
  EXPECT_EQ(resources[0].name, ResourceId::Number(16));
  EXPECT_EQ(resources[0].data, (std::vector<uint8_t>{'X', 'Y', 'Z'}));
  EXPECT_EQ(resources[1].type, ResourceId::Number(kTypeString));
  EXPECT_EQ(resources[1].name, ResourceId::Number(3073 / 16 + 1));
  EXPECT_EQ(resources[1].language, 1031);
  // Entry 1 of the block: length 9, then "Größe \"A\"".
  EXPECT_EQ(resources[1].data[2], 9);
  EXPECT_EQ(resources[1].data[4 + 2 * 2], 0xF6);  // ö
  EXPECT_EQ(resources[2].type, ResourceId::Number(kTypeVersion));
  EXPECT_EQ(reader.Inputs().size(), 1u);
}

TEST_F(ScriptReaderTest, IncludedStringsJoinTheSameTables) {
  Write("product.rsc", "LANGUAGE 1031\nSTRING 3074 \"zwei\"\n");
  const std::string script = Write("main.rsc", "LANGUAGE 1031\nSTRING 3073 \"eins\"\nINCLUDE \"product.rsc\"\n");
  ResourceSet set;
  ScriptReader reader(script);
  ASSERT_TRUE(reader.Read(set)) << reader.Error();
  const std::vector<Resource> resources = set.Sorted();
  ASSERT_EQ(resources.size(), 1u);  // one block holds both texts
  EXPECT_EQ(resources[0].data[2], 4);
  EXPECT_EQ(resources[0].data[2 + 2 + 8], 4);
  EXPECT_EQ(reader.Inputs(), std::vector<std::string>{(m_folder / "product.rsc").string()});
}

TEST_F(ScriptReaderTest, ReportsTheFirstFaultWithItsLine) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"STRING 1 \"a\"\nSTRING 1 \"b\"\n", ":2: string id given twice"},
      {"LANGUAGE 1033\nSTRING 70000 \"a\"\n", ":2: number out of range: 70000"},
      {"STRING 1 \"open\n", ":1: unterminated text or unknown escape"},
      {"STRING 1 \"\\q\"\n", ":1: unterminated text or unknown escape"},
      {"DIALOG 1\n", ":1: unknown statement DIALOG"},
      {"FILE 10 1 \"missing.bin\"\n", ":1: cannot read "},
      {"VERSION\n  FILEVERSION 1.2\n", ":2: VERSION without END"},
      {"STRING 1 \"\xFF\"\n", ":1: text is not UTF-8"},
      {"INCLUDE \"bad.rsc\"\n", ":1: scripts include each other too deeply"},
  };
  for (const Case& c : cases) {
    ResourceSet set;
    ScriptReader reader(Write("bad.rsc", c.text));
    EXPECT_FALSE(reader.Read(set)) << c.text;
    EXPECT_NE(reader.Error().find(c.error), std::string::npos) << reader.Error();
  }
}

}  // namespace
}  // namespace rescomp
