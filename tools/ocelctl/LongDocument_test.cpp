// A long document prints in the memory of one page: the whole print's peak resident memory, in a
// process of its own as a person runs it, is the same for a hundred pages as for five.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "standin/GdiEngine.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the allocator and the page cache may vary by between two prints; a page of the document
// below draws about a megabyte of outlines, so that a road holding every page passes it by far.
constexpr long kMarginKiB = 8 * 1024;

// Pages of sixty lines of text in a TrueType font the file carries, whose glyphs are recorded as
// filled outlines; as a document's pages do, they share one font object and one content stream.
std::string TextPages(int pages) {
  std::ostringstream content;
  for (int line = 0; line < 60; ++line) {
    content << "BT /F2 9 Tf 36 " << 760 - 12 * line << " Td (Line " << line
            << " of a long document: the quick brown fox jumps over the lazy dog) Tj ET\n";
  }
  const std::string font = jobinputtest::ReadFile(standin::DefaultFontFile());
  std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "",
      "<< /Length " + std::to_string(content.str().size()) + " >>\nstream\n" + content.str() + "\nendstream",
      "<< /Type /Font /Subtype /TrueType /BaseFont /Embedded /FirstChar 32 /LastChar 126 "
      "/Encoding /WinAnsiEncoding /FontDescriptor 5 0 R >>",
      "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
      "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 6 0 R >>",
      "<< /Length " + std::to_string(font.size()) + " >>\nstream\n" + font + "\nendstream"};
  std::string kids;
  for (int page = 0; page < pages; ++page) {
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
        "/Resources << /Font << /F2 4 0 R >> >> >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  return jobinputtest::AssemblePdf(objects);
}

class LongDocumentTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    std::ostringstream out, err;
    ASSERT_EQ(kExitOk, VerbTable::Ocelctl().Dispatch({"printer", "add", "P"}, out, err)) << err.str();
  }

  // The peak resident memory, in KiB, of "ocelctl print" of a document of that many pages, run
  // as a process of its own; -1 when it did not print them all.
  long PeakOfPrint(int pages) {
    const std::string job = Root() + "/pages-" + std::to_string(pages) + ".pdf";
    jobinputtest::WriteFile(job, TextPages(pages));
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "ocelctl").string();
    const std::string said = Root() + "/said";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, said.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // At 300 dpi, so that the hundred pages print in a few seconds: what the road holds of a page's
    // drawing does not depend on the resolution it is drawn at.
    std::vector<std::string> args{tool,           "print", job,        "--printer",        "P", "--paper", "Letter",
                                  "--resolution", "300",   "--output", Root() + "/out.prn"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, tool.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != kExitOk) return -1;
    const std::string printed = "printed " + std::to_string(pages) + " pages";
    const std::string output = jobinputtest::ReadFile(said);
    EXPECT_NE(output.find(printed), std::string::npos) << output;
    return usage.ru_maxrss;
  }
};

TEST_F(LongDocumentTest, AHundredPagesPeakAsFivePagesDo) {
  const long few = PeakOfPrint(5);
  const long many = PeakOfPrint(100);
  ASSERT_GT(few, 0);
  ASSERT_GT(many, 0);
  EXPECT_LE(many, few + kMarginKiB) << "peak KiB of 5 pages: " << few << ", of 100 pages: " << many;
}

}  // namespace
