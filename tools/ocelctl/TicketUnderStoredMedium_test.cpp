// A PrintTicket that names only a choice the stored medium rules out, for each option the sample's
// constraints take away under a medium alone (hidden, disabled or deleted), read from the product
// data itself: "ticket --from" refuses it as "options --set" does, in the same words, and the
// driver's own ticket, the listing of "options" and the job's stream all go on saying what they
// said before the ticket came.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "PreferencesSheetTestSupport.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

constexpr long kMediaType = 4116;

// An option a constraint takes away, with the medium it is taken away under: each by the names
// "options" gives it and by its PrintTicket name.
struct TakenUnderMedium {
  std::string constraint;
  std::string feature;
  std::string option;
  std::string ticketFeature;
  std::string ticketOption;
  std::string medium;
};

// The product data's rows of a query, each row's columns as text.
std::vector<std::vector<std::string>> ProductRows(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* data = nullptr;
  if (sqlite3_open_v2(OCEL_PRODUCT_ZDF, &data, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    const auto collect = [](void* into, int columns, char** values, char**) {
      auto& table = *static_cast<std::vector<std::vector<std::string>>*>(into);
      table.emplace_back();
      for (int column = 0; column < columns; ++column) table.back().emplace_back(values[column] ? values[column] : "");
      return 0;
    };
    EXPECT_EQ(sqlite3_exec(data, sql.c_str(), collect, &rows, nullptr), SQLITE_OK) << sql;
  } else {
    ADD_FAILURE() << "the product data cannot be opened";
  }
  sqlite3_close(data);
  return rows;
}

// The options the constraints hide (2), delete (7) or disable (9) whose every precondition reads
// the medium, each under the first medium with a PrintSchema name (the default first) that meets
// the preconditions.
std::vector<TakenUnderMedium> TakenUnderAMedium() {
  const std::string medium = std::to_string(kMediaType);
  const auto taken = ProductRows(
      "SELECT r.ConstraintID, f.PTDisplayName, o.PTDisplayName, f.Schema || f.FeaturePCName, "
      "o.Schema || o.OptionPCName FROM CONSTRAINT_ACTION a JOIN CONSTRAINT_ACTION_RELATIONSHIP r ON r.ActionId = "
      "a.ActionID JOIN PC_FEATURE f ON f.PTFeatureId = a.FeatureID JOIN PC_OPTION o ON o.PTFeatureId = a.FeatureID "
      "AND o.PTOptionId = a.OptionID WHERE a.ActionType IN (2, 7, 9) AND r.ConstraintID IN (SELECT ConstraintID FROM "
      "CONSTRAINT_PRECONDITION_RELATIONSHIP) AND NOT EXISTS (SELECT 1 FROM CONSTRAINT_PRECONDITION_RELATIONSHIP pr "
      "JOIN CONSTRAINT_PRECONDITION p ON p.PreConditionID = pr.PreconditionID WHERE pr.ConstraintID = r.ConstraintID "
      "AND p.FeatureID <> " +
      medium + ") ORDER BY r.ConstraintID, a.ActionID");
  std::vector<TakenUnderMedium> rows;
  for (const auto& row : taken) {
    // A medium meets a precondition of type 1 by being its option, one of type 2 by being another.
    const auto media = ProductRows(
        "SELECT o.PTDisplayName FROM PC_OPTION o JOIN CAP_FEATURES_INFO f ON f.FeatureID = o.PTFeatureId WHERE "
        "o.PTFeatureId = " +
        medium +
        " AND NOT EXISTS (SELECT 1 FROM CONSTRAINT_PRECONDITION_RELATIONSHIP pr JOIN CONSTRAINT_PRECONDITION p ON "
        "p.PreConditionID = pr.PreconditionID WHERE pr.ConstraintID = " +
        row[0] +
        " AND (p.OptionID = o.PTOptionId) <> (p.ConditionType = 1)) ORDER BY o.PTOptionId <> f.DefaultOption, "
        "o.PTOptionId LIMIT 1");
    if (media.empty()) continue;
    rows.push_back({row[0], row[1], row[2], row[3], row[4], media.front().front()});
  }
  return rows;
}

class TicketUnderStoredMediumTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }

  std::string Path(const std::string& name) const { return (std::filesystem::path(Root()) / name).string(); }

  // The listing of "options".
  static std::string Listing() {
    const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
    EXPECT_EQ(listed.code, kExitOk) << listed.err;
    return listed.out;
  }

  // The driver's own ticket of the preferences, without the private block (whose text changes
  // with every conversion).
  static std::string DriversTicket() {
    const Outcome written = RunVerb<TicketVerb>({"LX44"});
    EXPECT_EQ(written.code, kExitOk) << written.err;
    const std::string block = "PageQXPrivateDevmodeSnapshot\"><psf:Value xsi:type=\"xsd:string\">";
    std::string ticket = written.out;
    const size_t from = ticket.find(block);
    const size_t to = ticket.find("</psf:Value>", from);
    EXPECT_NE(to, std::string::npos) << ticket;
    if (to != std::string::npos) ticket.erase(from + block.size(), to - from - block.size());
    return ticket;
  }

  // The job-language header of a job printed with the preferences.
  std::string JobHeader() {
    const std::string job = Path("job.txt");
    std::ofstream(job, std::ios::binary) << "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n";
    const std::string output = Path("job.prn");
    const Outcome printed = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return sheettest::JobHeader(sheettest::FileText(output));
  }

  // A ticket naming only the option.
  std::string TicketOf(const TakenUnderMedium& row) {
    const std::string path = Path("choice.xml");
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">"
           "<psf:Feature name=\""
        << row.ticketFeature << "\"><psf:Option name=\"" << row.ticketOption << "\"/></psf:Feature></psf:PrintTicket>";
    return path;
  }
};

TEST_F(TicketUnderStoredMediumTest, ATicketsChoiceTheStoredMediumRulesOutIsRefusedAsOptionsRefusesIt) {
  const std::vector<TakenUnderMedium> rows = TakenUnderAMedium();
  ASSERT_FALSE(rows.empty());
  for (const TakenUnderMedium& row : rows) {
    SCOPED_TRACE("constraint " + row.constraint + ": " + row.feature + "=" + row.option + " under " + row.medium);
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=" + row.medium}).code, kExitOk);
    const std::string listing = Listing();
    const std::string ticket = DriversTicket();
    const std::string header = JobHeader();
    ASSERT_FALSE(
        Has(ticket, "<psf:Feature name=\"" + row.ticketFeature + "\"><psf:Option name=\"" + row.ticketOption + "\"/>"))
        << ticket;

    // "options" refuses the choice, and says why.
    const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", row.feature + "=" + row.option});
    EXPECT_EQ(set.code, kExitFailure) << set.out;
    const std::string marker = " was refused: ";
    const size_t from = set.err.find(marker);
    const size_t to = set.err.find(';', from);
    ASSERT_NE(to, std::string::npos) << set.err;
    const std::string refusal = set.err.substr(from + marker.size(), to - from - marker.size());

    // The ticket road refuses it in the same words.
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", TicketOf(row)});
    EXPECT_EQ(read.code, kExitFailure);
    const std::string shownOption = row.ticketOption.substr(row.ticketOption.find(':') + 1);
    EXPECT_EQ(read.err,
              "ocelctl ticket: not applied: " + row.ticketFeature + " = " + shownOption + " (" + refusal + ")\n");

    // Neither road changed what the driver's ticket, "options" and the job say.
    EXPECT_EQ(DriversTicket(), ticket);
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(JobHeader(), header);
  }
}

}  // namespace
