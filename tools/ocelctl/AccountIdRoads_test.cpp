// The account id a person gives is the id the job sends, or it is refused in words that name the
// character the printer's job cannot carry as typed and the account id: on "ocelctl print
// --account", on a ticket read into the preferences, and on the account-ID list an administrator
// keeps (whose ids the options offer). The sample printer's job texts are UTF-8 of its own table,
// which leaves "/" out; what is carried is read back from the job's header and the ticket.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "RenderRecordTestSupport.h"
#include "standin/CurrentUser.h"
#include "standin/Paths.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

struct AccountRow {
  std::u16string id;
  std::string refusedCharacter;  // as the refusal shows it; empty for an id carried as typed
};

const std::vector<AccountRow>& Rows() {
  static const std::vector<AccountRow> rows = {
      {u"Bridge/7", "\"/\" (U+002F)"},
      {u"Bridge\"7", "\"\"\" (U+0022)"},
      {u"Proj\U0001F600", "\"\U0001F600\" (U+1F600)"},
      {u"Caf\u00E9 7", ""},
      {u"\u2200 7", "\"\u2200\" (U+2200)"},
  };
  return rows;
}

std::string XmlText(const std::string& text) {
  std::string escaped;
  for (const char c : text)
    escaped += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
  return escaped;
}

// An application's ticket that gives the account id (a text of XML).
std::string TicketWithAccount(const std::string& id) {
  return "<?xml version=\"1.0\"?><psf:PrintTicket "
         "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">"
         "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">" +
         XmlText(id) + "</psf:Value></psf:ParameterInit></psf:PrintTicket>";
}

class AccountIdRoadsTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }
  std::string File(const std::string& name, const std::string& content) const {
    const std::string path = Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Job() const { return File("plan.txt", "page 288 144\nfill #0000FF rect 144 72 36 36\n"); }
  // The account id of the job printed with the stored preferences and the settings given.
  std::string PrintedAccount(const std::vector<std::string>& settings) {
    const std::string output = Root() + "/account.prn";
    std::filesystem::remove(output);
    std::vector<std::string> args = {Job(), "--printer", "LX44", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome printed = RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return streamread::ReadJobStream(jobinputtest::ReadFile(output)).JobAttribute("JobAcct8").value_or("none");
  }
  static std::string Refusal(const AccountRow& row) {
    return "the printer's job cannot carry the character " + row.refusedCharacter + " of the account id";
  }
};

TEST_F(AccountIdRoadsTest, PrintSendsTheIdAsTypedOrRefusesItNamingTheCharacter) {
  for (const AccountRow& row : Rows()) {
    const std::string id = WideToUtf8(row.id);
    SCOPED_TRACE(id);
    if (row.refusedCharacter.empty()) {
      EXPECT_EQ(PrintedAccount({"--account", id}), id);
      continue;
    }
    const std::string output = Root() + "/refused.prn";
    const Outcome refused = RunVerb<PrintVerb>({Job(), "--printer", "LX44", "--account", id, "--output", output});
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_TRUE(Has(refused.err, "bad value \"" + id + "\" for --account: " + Refusal(row) + "; expected 1 to 100"))
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST_F(AccountIdRoadsTest, ATicketsIdIsTakenAsTypedOrRefusedNamingTheCharacter) {
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("kept.xml", TicketWithAccount("Kept 1"))}).code, kExitOk);
  std::string carried = "Kept 1";
  for (const AccountRow& row : Rows()) {
    const std::string id = WideToUtf8(row.id);
    SCOPED_TRACE(id);
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", File("account.xml", TicketWithAccount(id))});
    if (row.refusedCharacter.empty()) carried = id;
    EXPECT_EQ(read.code, row.refusedCharacter.empty() ? kExitOk : kExitFailure) << read.err;
    if (!row.refusedCharacter.empty()) {
      EXPECT_TRUE(Has(read.err, "(" + Refusal(row) + ")")) << read.err;
    }
    // The preferences' ticket and the job carry the id taken, the one before when refused.
    EXPECT_TRUE(Has(RunVerb<TicketVerb>({"LX44"}).out, ">" + XmlText(carried) + "</psf:Value>"));
    EXPECT_EQ(PrintedAccount({}), carried);
  }
}

TEST_F(AccountIdRoadsTest, TheListOffersOnlyTheIdsTheJobCarries) {
  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::string ids = "First";
  for (const AccountRow& row : Rows()) ids += ";" + WideToUtf8(row.id);
  std::ofstream(list, std::ios::binary) << ids << "\n";
  const Outcome offered = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(offered.code, kExitOk) << offered.err;
  std::string chosenBefore = "First";
  for (const AccountRow& row : Rows()) {
    const std::string id = WideToUtf8(row.id);
    SCOPED_TRACE(id);
    EXPECT_EQ(Has(offered.out, id + "\n"), row.refusedCharacter.empty()) << offered.out;
    const Outcome chosen = RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=" + id});
    EXPECT_EQ(chosen.code, row.refusedCharacter.empty() ? kExitOk : kExitFailure) << chosen.err;
    if (!row.refusedCharacter.empty()) {
      EXPECT_TRUE(Has(chosen.err, "unknown option \"" + id + "\" of Account ID (" + Refusal(row) +
                                      ", which the account-ID list leaves out); the options are \"First\" or"))
          << chosen.err;
    }
    if (row.refusedCharacter.empty()) chosenBefore = id;
    EXPECT_EQ(PrintedAccount({}), chosenBefore);
  }
}

// A list of no ids offers no account: the job and the tickets carry none, not the name of the list's
// placeholder nor an id typed before the list came, and the driver's own ticket read back charges
// no "None".
TEST_F(AccountIdRoadsTest, AListOfNoIdsGivesNoAccount) {
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("typed.xml", TicketWithAccount("Z9"))}).code, kExitOk);
  EXPECT_EQ(PrintedAccount({}), "Z9");
  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << "\nA1\n";
  EXPECT_EQ(PrintedAccount({}), "");
  const Outcome ticket = RunVerb<TicketVerb>({"LX44"});
  ASSERT_EQ(ticket.code, kExitOk) << ticket.err;
  EXPECT_FALSE(Has(ticket.out, "JobAccountID")) << ticket.out;
  std::filesystem::remove(list);
  EXPECT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("back.xml", ticket.out)}).code, kExitOk);
  EXPECT_NE(PrintedAccount({}), "None");
}

// Without an account-ID list the account is the id typed, and options shows and sets that id: the
// job, the preferences' ticket and options agree, and the hidden list's own entry ("None") is never
// shown, taken as a choice or sent.
TEST_F(AccountIdRoadsTest, WithoutAListOptionsShowsAndSetsTheTypedId) {
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("typed.xml", TicketWithAccount("Z9"))}).code, kExitOk);
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(listed.code, kExitOk) << listed.err;
  EXPECT_TRUE(Has(listed.out, "\nAccount ID = Z9 -- the id typed; no account-ID list offers ids\n")) << listed.out;
  EXPECT_FALSE(Has(listed.out, "\nAccount ID\n")) << listed.out;
  const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=Y8"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  EXPECT_EQ(set.out, "Account ID: Y8\nprinting preferences of LX44 stored\n");
  EXPECT_EQ(PrintedAccount({}), "Y8");
  EXPECT_TRUE(Has(RunVerb<TicketVerb>({"LX44"}).out, ">Y8</psf:Value>"));
  const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=Bridge/7"});
  EXPECT_EQ(refused.code, kExitUsage);
  EXPECT_TRUE(Has(refused.err, Refusal(Rows().front()))) << refused.err;
  EXPECT_EQ(PrintedAccount({}), "Y8");
}

// The account id at its limit (100 characters) and one past it, beside the longest form name (63
// characters, the job's paper) and the longest user name the job's header carries whole (255
// bytes): on print, tickets and the account-ID list the limit is carried as typed, beside both
// names, and the one past it is refused in words that name its length.
TEST_F(AccountIdRoadsTest, TheLongestAccountIdBesideTheLongestFormAndUserNameHoldsOnEveryRoad) {
  const std::string form(63, 'F');
  const std::string user(255, 'U');
  const std::string longest(100, 'L');
  const std::string onePast(101, 'P');
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", form, "500x700mm"}).code, kExitOk);
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=" + form}).code, kExitOk);
  const std::u16string previousUser = standin::CurrentUserName();
  standin::SetCurrentUser(Utf8ToWide(user));
  const auto header = [&](const std::vector<std::string>& settings) {
    const std::string output = Root() + "/longest.prn";
    std::vector<std::string> args = {Job(), "--printer", "LX44", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome printed = RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    EXPECT_FALSE(Has(printed.err, "warning")) << printed.err;
    return streamread::ReadJobStream(jobinputtest::ReadFile(output));
  };
  const auto carriedBesideTheNames = [&](const streamread::JobStreamReadBack& back, const std::string& account) {
    EXPECT_EQ(back.JobAttribute("JobAcct8").value_or("none"), account);
    EXPECT_EQ(back.JobAttribute("JobAcct1").value_or("none"), user);
    EXPECT_EQ(back.Setting("USERNAME").value_or("none"), "\"" + user + "\"");
  };
  // Print: the id given with the job.
  carriedBesideTheNames(header({"--account", longest}), longest);
  const Outcome printRefused = RunVerb<PrintVerb>({Job(), "--printer", "LX44", "--account", onePast});
  EXPECT_EQ(printRefused.code, kExitUsage);
  EXPECT_TRUE(Has(printRefused.err, "an account id of 101 characters; expected 1 to 100 characters"))
      << printRefused.err;
  // Ticket: the id read into the preferences, which the next job carries.
  EXPECT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("longest.xml", TicketWithAccount(longest))}).code, kExitOk);
  carriedBesideTheNames(header({}), longest);
  const Outcome ticketRefused = RunVerb<TicketVerb>({"LX44", "--from", File("past.xml", TicketWithAccount(onePast))});
  EXPECT_EQ(ticketRefused.code, kExitFailure);
  EXPECT_TRUE(Has(ticketRefused.err, "(an account id of 101 characters)")) << ticketRefused.err;
  carriedBesideTheNames(header({}), longest);
  // Options: the account-ID list's ids, chosen by name.
  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << "First;" << longest << ";" << onePast << "\n";
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=" + longest}).code, kExitOk);
  carriedBesideTheNames(header({}), longest);
  const Outcome listRefused = RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=" + onePast});
  EXPECT_EQ(listRefused.code, kExitFailure);
  EXPECT_TRUE(Has(listRefused.err, "(an account id of 101 characters, which the account-ID list leaves out)"))
      << listRefused.err;
  standin::SetCurrentUser(previousUser);
}

// The job's account field holds 255 bytes of UTF-8: an id of characters of three bytes fills it at
// 85, and a longer one is refused in words that name the limit, never sent cut.
TEST_F(AccountIdRoadsTest, AnIdOfMoreBytesThanTheJobCarriesIsRefusedNotCut) {
  const auto repeated = [](const std::string& character, size_t count) {
    std::string text;
    for (size_t at = 0; at < count; ++at) text += character;
    return text;
  };
  const std::string fits = repeated("\u20AC", 85);
  const struct {
    std::string id;
    size_t bytes;
  } refusedRows[] = {{repeated("\u20AC", 86), 258}, {repeated("\u20AC", 100), 300}, {repeated("\u6F22", 100), 300}};
  EXPECT_EQ(PrintedAccount({"--account", fits}), fits);
  ASSERT_EQ(RunVerb<TicketVerb>({"LX44", "--from", File("fits.xml", TicketWithAccount(fits))}).code, kExitOk);
  EXPECT_EQ(PrintedAccount({}), fits);
  for (const auto& row : refusedRows) {
    SCOPED_TRACE(row.bytes);
    const std::string limit =
        "an account id of " + std::to_string(row.bytes) + " bytes in the job's UTF-8, which carries at most 255";
    const std::string output = Root() + "/refused.prn";
    const Outcome printRefused =
        RunVerb<PrintVerb>({Job(), "--printer", "LX44", "--account", row.id, "--output", output});
    EXPECT_EQ(printRefused.code, kExitUsage);
    EXPECT_TRUE(Has(printRefused.err, limit)) << printRefused.err;
    EXPECT_FALSE(std::filesystem::exists(output));
    const Outcome ticketRefused = RunVerb<TicketVerb>({"LX44", "--from", File("past.xml", TicketWithAccount(row.id))});
    EXPECT_EQ(ticketRefused.code, kExitFailure);
    EXPECT_TRUE(Has(ticketRefused.err, "(" + limit + ")")) << ticketRefused.err;
    EXPECT_EQ(PrintedAccount({}), fits);
  }
}

// The account id set beside a quality in one options command leaves the quality's resolution to the
// job: the id is checked with the command's own model, in either order, for a quality named and for
// a QuickSet's.
TEST_F(AccountIdRoadsTest, AnIdBesideAQualityInOneCommandLeavesTheQualitysResolution) {
  const struct {
    std::string choice;
    std::string resolution;
  } rows[] = {{"Print quality=Best", "1200"}, {"Print quality=Fast", "300"}, {"QuickSets=Photos", "1200"}};
  for (const auto& row : rows) {
    for (const bool idFirst : {true, false}) {
      SCOPED_TRACE(row.choice + (idFirst ? ", the id first" : ", the id after"));
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Print quality=Normal"}).code, kExitOk);
      const std::string id = "Account ID=Dept-7";
      const Outcome set =
          RunVerb<OptionsVerb>({"LX44", "--set", idFirst ? id : row.choice, "--set", idFirst ? row.choice : id});
      ASSERT_EQ(set.code, kExitOk) << set.err;
      EXPECT_TRUE(Has(set.out, "Account ID: Dept-7\n")) << set.out;
      EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "  * " + row.resolution + " dpi\n"));
      const std::string output = Root() + "/quality.prn";
      ASSERT_EQ(RunVerb<PrintVerb>({Job(), "--printer", "LX44", "--output", output}).code, kExitOk);
      const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(output));
      EXPECT_EQ(back.Setting("RESOLUTION").value_or("none"), row.resolution);
      EXPECT_EQ(back.JobAttribute("JobAcct8").value_or("none"), "Dept-7");
    }
  }
}

// One rule for the account id on options, print and a ticket: with an account-ID list, one of its
// ids as the list writes it (another letter case is another id), and none from a list of no ids;
// without a list, the id typed when the job carries it as typed, or nothing, which clears it. A
// refused id changes nothing: the job then carries the account it carried before.
TEST_F(AccountIdRoadsTest, OneRuleForTheIdOnEveryRoad) {
  const std::string listFile = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(listFile).parent_path());
  const struct {
    std::optional<std::string> list;  // the file's text; none without a file
    std::string id;
    int refusedWith;      // exit code of options and print; 0 when taken
    std::string refusal;  // what options and print say, and the ticket in brackets
  } rows[] = {
      {"A1;B2\n", "B2", kExitOk, ""},
      {"A1;B2\n", "b2", kExitFailure, "unknown option \"b2\" of Account ID; the options are \"A1\" or \"B2\""},
      {"A1;B2\n", "C9", kExitFailure, "unknown option \"C9\" of Account ID; the options are \"A1\" or \"B2\""},
      {"A1;B2\n", "", kExitFailure, "unknown option \"\" of Account ID; the options are \"A1\" or \"B2\""},
      {"\nA1\n", "C9", kExitFailure, "the account-ID list offers no ids: the printer's jobs carry no account id"},
      {std::nullopt, "C9", kExitOk, ""},
      {std::nullopt, "", kExitOk, ""},
      {std::nullopt, "Bridge/7", kExitUsage, Refusal(Rows().front())},
  };
  enum class Road { Options, Print, Ticket };
  for (const auto& row : rows) {
    for (const Road road : {Road::Options, Road::Print, Road::Ticket}) {
      SCOPED_TRACE(row.list.value_or("no list") + " / \"" + row.id + "\" / road " +
                   std::to_string(static_cast<int>(road)));
      // The preferences hold a typed id, and the list (when there is one) its first id.
      std::filesystem::remove(listFile);
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=Z9"}).code, kExitOk);
      if (row.list) std::ofstream(listFile, std::ios::binary) << *row.list;
      const std::string before = !row.list ? "Z9" : row.list->front() == '\n' ? "" : "A1";
      const std::string taken = row.refusedWith == kExitOk ? row.id : before;
      if (road == Road::Print) {
        const std::string output = Root() + "/rule.prn";
        std::filesystem::remove(output);
        const Outcome printed =
            RunVerb<PrintVerb>({Job(), "--printer", "LX44", "--account", row.id, "--output", output});
        EXPECT_EQ(printed.code, row.refusedWith) << printed.err;
        EXPECT_TRUE(Has(printed.err, row.refusal)) << printed.err;
        if (row.refusedWith == kExitOk) {
          EXPECT_EQ(streamread::ReadJobStream(jobinputtest::ReadFile(output)).JobAttribute("JobAcct8").value_or("none"),
                    row.id);
        } else {
          EXPECT_FALSE(std::filesystem::exists(output));
        }
        continue;
      }
      const Outcome made = road == Road::Options
                               ? RunVerb<OptionsVerb>({"LX44", "--set", "Account ID=" + row.id})
                               : RunVerb<TicketVerb>({"LX44", "--from", File("rule.xml", TicketWithAccount(row.id))});
      if (road == Road::Options) {
        EXPECT_EQ(made.code, row.refusedWith) << made.err;
        EXPECT_TRUE(Has(made.err, row.refusal)) << made.err;
      } else {
        EXPECT_EQ(made.code, row.refusedWith == kExitOk ? kExitOk : kExitFailure) << made.err;
        EXPECT_TRUE(Has(made.err, row.refusal.empty() ? "" : "(" + row.refusal + ")")) << made.err;
      }
      EXPECT_EQ(PrintedAccount({}), taken);
    }
  }
}

}  // namespace
