/*
 * Runs ScriptReader on small scripts in a scratch folder and checks what lands in the ResourceSet.
 * The fixture makes the folder before a test and removes it afterwards; Write puts the scripts and
 * the files they name side by side in it. The passing tests read a script, take the set in sorted
 * order and check types, names, languages, sizes or single bytes at computed offsets. The last
 * test runs a table of bad scripts and looks for the line number and message in Error().
 */
#include "tools/rescomp/ScriptReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rescomp {
namespace {

class ScriptReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes as a whole.
    m_folder = std::filesystem::temp_directory_path() / ("rescomp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = m_folder / name;
    // The stream is a temporary, so the file is closed at the end of this statement, before a
    // reader opens it. Binary mode keeps line ends and bytes such as 0xC3 as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::filesystem::path m_folder;
};

TEST_F(ScriptReaderTest, ReadsStringsFilesAndVersion) {
  Write("blob.bin", "XYZ");
  // The STRING literal is broken after \x9F because a following e would be read as one more hex
  // digit of the escape.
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
  // The named type sorts before the numbered ones, and Data from the script comes out in capitals.
  EXPECT_EQ(resources[0].type, ResourceId::Name(u"DATA"));
  EXPECT_EQ(resources[0].name, ResourceId::Number(16));
  EXPECT_EQ(resources[0].data, (std::vector<uint8_t>{'X', 'Y', 'Z'}));
  EXPECT_EQ(resources[1].type, ResourceId::Number(kTypeString));
  // Id 3073 lies in block 3073 / 16 + 1 = 193 as entry 3073 & 15 = 1. Entry 0 is empty and takes
  // just its zero length word, so entry 1 has its length at byte 2 and its text from byte 4.
  EXPECT_EQ(resources[1].name, ResourceId::Number(3073 / 16 + 1));
  EXPECT_EQ(resources[1].language, 1031);
  // Entry 1 of the block: length 9, then "Größe \"A\"".
  EXPECT_EQ(resources[1].data[2], 9);
  EXPECT_EQ(resources[1].data[4 + 2 * 2], 0xF6);  // ö
  EXPECT_EQ(resources[2].type, ResourceId::Number(kTypeVersion));
  // The one input is blob.bin; the script itself is not listed.
  EXPECT_EQ(reader.Inputs().size(), 1u);
}

TEST_F(ScriptReaderTest, IncludedStringsJoinTheSameTables) {
  // Ids 3073 and 3074 share block 193, so the strings have to be gathered across the include
  // before they are laid out.
  Write("product.rsc", "LANGUAGE 1031\nSTRING 3074 \"zwei\"\n");
  const std::string script = Write("main.rsc", "LANGUAGE 1031\nSTRING 3073 \"eins\"\nINCLUDE \"product.rsc\"\n");
  ResourceSet set;
  ScriptReader reader(script);
  ASSERT_TRUE(reader.Read(set)) << reader.Error();
  const std::vector<Resource> resources = set.Sorted();
  ASSERT_EQ(resources.size(), 1u);  // one block holds both texts
  EXPECT_EQ(resources[0].data[2], 4);
  // Byte 12 follows the empty entry 0 (2 bytes), the length of the first text (2) and its four
  // characters (8), and starts the length of entry 2.
  EXPECT_EQ(resources[0].data[2 + 2 + 8], 4);
  EXPECT_EQ(reader.Inputs(), std::vector<std::string>{(m_folder / "product.rsc").string()});
}

TEST_F(ScriptReaderTest, ReadsDialogsBitmapsIconsAndManifests) {
  Write("app.manifest", "<assembly/>");
  const std::string script =
      Write("ui.rsc",
            "MANIFEST 2 \"app.manifest\"\n"
            "BITMAP 108 3 2 24 TINT 0x102030\n"
            "ICON 48 16/4 32/32\n"
            "ICON 127 TINT 0xFFFFFF 32/4\n"
            "DIALOG 101\n"
            "  TITLE \"Paper\"\n"
            "  SIZE 100 50\n"
            "  POSITION 1 2\n"
            "  STYLE 0x80C800C0\n"
            "  EXSTYLE 0x400\n"
            "  HELP 9\n"
            "  FONT 9 \"Face\"\n"
            "  CONTROL 1676 Static\n"
            "  CONTROL 1677 TreeView STYLE 0x5000000D EXSTYLE 0x200 HELP 7 TEXT \"t\" AT 1 2 3 4\n"
            "END\n");
  ResourceSet set;
  ScriptReader reader(script);
  ASSERT_TRUE(reader.Read(set)) << reader.Error();
  const std::vector<Resource> resources = set.Sorted();
  // Rows follow the sorted order, type before name; size 0 skips the size check for the dialog,
  // which is compared byte for byte below. Bitmap rows are padded to 4 bytes: 3 pixels of 24 bits
  // take 9 bytes, stored as 12, after a 40-byte header. Icon images add a 4-byte mask row per line
  // and, at 4 bits, a 64-byte palette. They are numbered 1 to 3 across both groups, and a group
  // takes 6 bytes plus 14 per image.
  struct Expected {
    uint16_t type, name;
    size_t size;
  } expected[] = {
      {2, 108, 40 + 12 * 2},
      {3, 1, 40 + 64 + (8 + 4) * 16},
      {3, 2, 40 + (128 + 4) * 32},
      {3, 3, 40 + 64 + (16 + 4) * 32},
      {5, 101, 0},
      {14, 48, 6 + 2 * 14},
      {14, 127, 6 + 14},
      {24, 2, 11},
  };
  ASSERT_EQ(resources.size(), std::size(expected));
  for (size_t i = 0; i < resources.size(); ++i) {
    EXPECT_EQ(resources[i].type, ResourceId::Number(expected[i].type)) << i;
    EXPECT_EQ(resources[i].name, ResourceId::Number(expected[i].name)) << i;
    // The script has no LANGUAGE statement, so this is the default language.
    EXPECT_EQ(resources[i].language, 1033) << i;
    if (expected[i].size != 0) {
      EXPECT_EQ(resources[i].data.size(), expected[i].size) << i;
    }
  }
  // The template as the builder makes it from the same fields, the first control in the grid.
  DialogTemplate dialog;
  dialog.title = u"Paper";
  dialog.x = 1, dialog.y = 2, dialog.cx = 100, dialog.cy = 50;
  // Bit 0x40 of the style is DS_SETFONT, which has to go together with the FONT line.
  dialog.style = 0x80C800C0;
  dialog.exStyle = 0x400;
  dialog.helpId = 9;
  dialog.pointSize = 9;
  dialog.typeface = u"Face";
  DialogControl label;
  label.id = 1676;
  // The script gives this control neither style nor place: Static becomes the class atom 0x82, the
  // style defaults to child and visible, and LayOutGrid supplies the position.
  label.classAtom = 0x82;
  label.style = 0x50000000;
  DialogControl tree;
  tree.id = 1677;
  tree.className = u"SysTreeView32";
  tree.style = 0x5000000D;
  tree.exStyle = 0x200;
  tree.helpId = 7;
  tree.text = u"t";
  tree.placed = true;
  tree.x = 1, tree.y = 2, tree.cx = 3, tree.cy = 4;
  dialog.controls = {label, tree};
  DialogTemplateBuilder::LayOutGrid(dialog);
  EXPECT_EQ(resources[4].data, DialogTemplateBuilder::Build(dialog));
  EXPECT_EQ(reader.Inputs(), std::vector<std::string>{(m_folder / "app.manifest").string()});
}

TEST_F(ScriptReaderTest, ReportsTheFirstFaultWithItsLine) {
  // The error is matched as a substring, which leaves out the path before the colon. A fault that
  // shows only once a block is complete, such as DIALOG without SIZE, carries the line of END, or
  // the last line when END is missing. Some values lie just past a limit: 0x1000000 is one more
  // than a 24-bit colour holds.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"STRING 1 \"a\"\nSTRING 1 \"b\"\n", ":2: string id given twice"},
      {"LANGUAGE 1033\nSTRING 70000 \"a\"\n", ":2: number out of range: 70000"},
      {"STRING 1 \"open\n", ":1: unterminated text or unknown escape"},
      {"STRING 1 \"\\q\"\n", ":1: unterminated text or unknown escape"},
      {"MENU 1\n", ":1: unknown statement MENU"},
      {"DIALOG 1\n  SIZE 10 10\n", ":2: DIALOG without END"},
      {"DIALOG 1\nEND\n", ":2: DIALOG without SIZE"},
      {"DIALOG 1\n  SIZE 10 10\n  STYLE 0x40\nEND\n", ":4: FONT goes with the DS_SETFONT style"},
      {"DIALOG 1\n  SIZE 10 10\n  CONTROL 5 Slider\nEND\n", ":3: unknown control class Slider"},
      {"DIALOG 1\n  SIZE 10 10\n  CONTROL 5 Edit STYLE\nEND\n", ":3: STYLE needs a value"},
      {"DIALOG 1\n  SIZE 10 10\n  CONTROL 5 Edit AT 1 2 3\nEND\n", ":3: AT needs a value"},
      {"DIALOG 1\n  SIZE 10 10\n  CONTROL 5 Edit WIDTH 3\nEND\n", ":3: unknown CONTROL field WIDTH"},
      {"DIALOG 1\n  SIZE 40000 10\nEND\n", ":2: SIZE <x> <y>"},
      {"DIALOG 1\n  MENU 3\nEND\n", ":2: unknown DIALOG statement MENU"},
      {"BITMAP 1 2 2 2\n", ":1: bits per pixel: 1, 4, 8, 16, 24 or 32"},
      {"BITMAP 1 0 2 8\n", ":1: bitmap id and size start at 1"},
      {"BITMAP 1 2 2 8\nBITMAP 1 4 4 8\n", ":2: resource given twice"},
      {"BITMAP 1 2 2 8 TINT 0x1000000\n", ":1: number out of range"},
      {"BITMAP 1 2 2 4 DRAW support\n", ":1: a drawn picture has 24 bits per pixel (in colour) or 8 (in grey)"},
      {"BITMAP 1 2 2 24 DRAW sunset\n", ":1: no picture is drawn by that name"},
      {"BITMAP 1 2 2 24 DRAW\n", ":1: BITMAP <id> <width> <height> <bits per pixel> [TINT 0xRRGGBB | DRAW name]"},
      {"ICON 5\n", ":1: ICON <group id>"},
      {"ICON 5 TINT 0xFF\n", ":1: TINT 0xRRGGBB"},
      {"ICON 5 16x8\n", ":1: icon image <pixels>/<bits per pixel>: 16x8"},
      {"ICON 5 300/8\n", ":1: icon image"},
      {"ICON 5 16/8\nICON 5 32/8\n", ":2: icon group or image given twice"},
      {"MANIFEST 2\n", ":1: MANIFEST <id>"},
      {"FILE 10 1 \"missing.bin\"\n", ":1: cannot read "},
      {"VERSION\n  FILEVERSION 1.2\n", ":2: VERSION without END"},
      {"STRING 1 \"\xFF\"\n", ":1: text is not UTF-8"},
      {"INCLUDE \"bad.rsc\"\n", ":1: scripts include each other too deeply"},
  };
  for (const Case& c : cases) {
    ResourceSet set;
    // The file name matters: the last case includes bad.rsc, which is itself, and has to stop at
    // the depth limit. Each case overwrites the file and starts with a fresh set, so ids from an
    // earlier case cannot count as duplicates.
    ScriptReader reader(Write("bad.rsc", c.text));
    EXPECT_FALSE(reader.Read(set)) << c.text;
    EXPECT_NE(reader.Error().find(c.error), std::string::npos) << reader.Error();
  }
}

}  // namespace
}  // namespace rescomp
