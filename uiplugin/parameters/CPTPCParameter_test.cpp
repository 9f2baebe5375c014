/*
 * Exercises the text parameters against a worker built on a fake controller, and the rule for
 * carried texts by itself. The fixture registers four features with one parameter object. Its
 * tests load a ticket or capabilities body into a document, run one conversion and compare the
 * resulting body, the worker's current options or the log. The rule test calls the class's static
 * functions and needs neither worker nor document. One further test runs the conversions on an
 * object that was never given a worker.
 */
#include "uiplugin/parameters/CPTPCParameter.h"

#include <gtest/gtest.h>

#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "PrintSchemaDocumentTest.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

// A string parameter as the PrintTicket carries it.
constexpr auto ParameterInit = &PrintSchemaDocument::StringParameterInit;

// Three features of class 4286: a list of names (6001), a free-text field (6002) and one without
// a PrintSchema name (6003); 6004 takes no part (feature state 0).
class ParameterTest : public workertest::WorkerTest {
 protected:
  // The base set-up comes first because the worker and controller used below belong to the base
  // fixture. FeatureInit hands the worker to the parameter object before the feature ids are
  // added; their order, 6001 before 6002, is the order in which the tests expect the parameters in
  // a ticket.
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(6001, 4286, 1, {1, 2, 3});
    AddFeature(6002, 4286, 1, {1}, 1);
    AddFeature(6003, 4286, 1, {1});
    // Built by hand with state 0. It has an option and a PrintSchema name like the others, so only
    // its state can keep it out of the output.
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(6004, 1, 0, 4286)), 0u);
    ASSERT_EQ(controller.snapshot.AddOption(6004, 1, snapshottest::OptionRecord(6004, u"hidden"), 1), 0u);
    controller.owners[6004] = 4286;
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(6001, workertest::SchemaNames(u"ns0000:", u"JobProject")), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(6002, workertest::SchemaNames(u"ns0000:", u"JobAccountID")), 0u);
    // The name "0" stands for no name: the capabilities test checks that no "ns0000:0" is written.
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(6003, workertest::SchemaNames(u"ns0000:", u"0")), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(6004, workertest::SchemaNames(u"ns0000:", u"JobHidden")), 0u);
    EXPECT_EQ(parameter.FeatureInit(worker.get(), 4286, nullptr), 0u);
    for (DWORD feature : {6001u, 6002u, 6003u, 6004u}) EXPECT_EQ(parameter.AddFeatureID(feature), 0u);
    controller.objects[4286] = &parameter;
    document.Open();
  }
  void TearDown() override {
    document.Close();
    // The question for the job's text encoding made the thread's data-file connection, which the
    // library's thread detach closes in a driver.
    Database::RemoveAndCloseConnection();
  }
  // Gives the display name of the feature's current option. For 6002, whose single option is 1,
  // that is the free text itself.
  std::u16string DisplayName(DWORD featureId) {
    _ZORU_OPTION option{};
    EXPECT_EQ(worker->GetOptionInfo(featureId, Current(featureId), &option), 0u);
    return option.wchDisplayName;
  }
  // Reads the record first so that its other fields are written back unchanged. The text may have
  // at most 259 units, as the terminator goes at the text's own length. A failed ASSERT leaves
  // only this helper, not the calling test.
  void SetText(DWORD featureId, const std::u16string& text) {
    _ZORU_OPTION option{};
    ASSERT_EQ(worker->GetOptionInfo(featureId, 1, &option), 0u);
    text.copy(option.wchDisplayName, 259);
    option.wchDisplayName[text.size()] = 0;
    ASSERT_EQ(worker->SetOptionInfo(4286, featureId, 1, &option), 0u);
  }

  CPTPCParameter parameter;
  PrintSchemaDocument document;
};

TEST_F(ParameterTest, EachNamedFeatureIsATextParameterOfTheCapabilities) {
  ASSERT_TRUE(document.LoadBody(u"PrintCapabilities", u""));
  EXPECT_EQ(parameter.OnCompletePrintCapabilities(nullptr, document.Get()), 0u);
  const std::u16string body = document.Body();
  for (const char16_t* name : {u"ns0000:JobProject", u"ns0000:JobAccountID"}) {
    EXPECT_NE(body.find(u"<psf:ParameterDef name=\"" + std::u16string(name) + u"\">"), std::u16string::npos);
  }
  // Hidden by its state, although it has a valid name.
  EXPECT_EQ(body.find(u"JobHidden"), std::u16string::npos);
  EXPECT_EQ(body.find(u"ns0000:0"), std::u16string::npos);
  // MaxLength written out as a number, so a change of the promised limit fails here too.
  EXPECT_NE(body.find(u"<psf:Value xsi:type=\"xsd:integer\">100</psf:Value>"), std::u16string::npos);
  EXPECT_NE(body.find(u"<psf:Value xsi:type=\"xsd:string\">characters</psf:Value>"), std::u16string::npos);
}

TEST_F(ParameterTest, TheCurrentTextsGoIntoTheTicketAndComeBack) {
  struct Row {
    DWORD project;  // the option of 6001
    std::u16string account;
  };
  // The second account has a non-ASCII letter, spaces and a semicolon, which must come back
  // unchanged.
  const Row rows[] = {{2, u"ACC-77"}, {3, u"Büro 12; Nord"}, {1, u"A1"}};
  for (const Row& row : rows) {
    DWORD feature = 6001;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4286, &feature, &row.project), 0u);
    SetText(6002, row.account);
    // The ticket already holds an account, "old". The body expected below has each parameter once
    // with the project first, so the old entry must be replaced, not kept or doubled.
    ASSERT_TRUE(document.LoadBody(u"PrintTicket", ParameterInit(u"ns0000:JobAccountID", u"old")));
    EXPECT_EQ(parameter.OnDevmodeToPrintTicketConversion(document.Get()), 0u);
    EXPECT_EQ(document.Body(), ParameterInit(u"ns0000:JobProject", Name(row.project)) +
                                   ParameterInit(u"ns0000:JobAccountID", row.account));
    // Another choice, then the ticket again.
    const DWORD other = row.project == 1 ? 2 : 1;
    // Both values are moved away first, so that a conversion that did nothing would fail. For
    // project 2 the other choice is 1; for project 1 it is 2.
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4286, &feature, &other), 0u);
    SetText(6002, u"changed");
    EXPECT_EQ(parameter.OnPrintTicketToDevmodeConversion(document.Get()), 0u);
    EXPECT_EQ(Current(6001), row.project);
    EXPECT_EQ(DisplayName(6002), row.account);
  }
}

TEST_F(ParameterTest, AnEmptyTextLeavesNoParameterInTheTicket) {
  SetText(6002, u"");
  ASSERT_TRUE(document.LoadBody(u"PrintTicket", ParameterInit(u"ns0000:JobAccountID", u"old")));
  EXPECT_EQ(parameter.OnDevmodeToPrintTicketConversion(document.Get()), 0u);
  // The "old" account is gone as well: an empty text removes the parameter instead of leaving a
  // stale value.
  EXPECT_EQ(document.Body(), ParameterInit(u"ns0000:JobProject", Name(Current(6001))));
}

TEST_F(ParameterTest, MalformedTicketValuesAreRefusedWithoutTheirText) {
  SetText(6002, u"kept");
  const std::u16string tooLong(CPTPCParameter::MaxLength + 1, u'x');
  struct Row {
    std::u16string body;
    DWORD project;
  };
  // The order of the rows matters. The first selects option 3 even though its account is refused,
  // so one bad value does not stop the other. The later rows name "Option 9", which 6001 does not
  // have, and expect the 3 left by the first row.
  const Row rows[] = {
      {ParameterInit(u"ns0000:JobAccountID", u"secret&#10;@PJL SET") + ParameterInit(u"ns0000:JobProject", u"Option 3"),
       3},
      {ParameterInit(u"ns0000:JobAccountID", tooLong) + ParameterInit(u"ns0000:JobProject", u"Option 9"), 3},
      // Characters the job's text would send as others: the id typed is the id sent, or none.
      {ParameterInit(u"ns0000:JobAccountID", u"secret\U0001F600") + ParameterInit(u"ns0000:JobProject", u"Option 9"),
       3},
      {ParameterInit(u"ns0000:JobAccountID", u"secret&quot;x") + ParameterInit(u"ns0000:JobProject", u"Option 9"), 3},
      {ParameterInit(u"ns0000:JobAccountID", u"secret/x") + ParameterInit(u"ns0000:JobProject", u"Option 9"), 3},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(document.LoadBody(u"PrintTicket", row.body));
    // Empties the log, so that the records checked below come from this conversion alone.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(parameter.OnPrintTicketToDevmodeConversion(document.Get()), ZORU_FAILURE);
    EXPECT_EQ(DisplayName(6002), u"kept");
    EXPECT_EQ(Current(6001), row.project);
    // A refused value may be private, so no record may quote it: "secret" marks the character
    // rows, "xxxx" the overlong one.
    for (const auto& record : zlogtest::TakeProcessLog()) {
      EXPECT_EQ(record.message.find(u"secret"), std::u16string::npos);
      EXPECT_EQ(record.message.find(u"xxxx"), std::u16string::npos);
    }
  }
  // A ticket without the parameters changes nothing.
  ASSERT_TRUE(document.LoadBody(u"PrintTicket", u""));
  // A missing parameter counts as success, unlike a refused one.
  EXPECT_EQ(parameter.OnPrintTicketToDevmodeConversion(document.Get()), 0u);
  EXPECT_EQ(DisplayName(6002), u"kept");
}

// One rule for the texts a job carries, by the job's text encoding: the first character it would
// not send as typed, whole, and how a person reads it; none for a text it carries.
TEST(ParameterRule, TheFirstCharacterTheEncodingCannotCarryIsNamed) {
  constexpr DWORD kUtf8 = 1;
  constexpr DWORD k7Bit = 2;
  constexpr DWORD k8Bit = 3;
  // The same text can pass under one encoding and stop under another: "/" is refused under 1 but
  // carried under 2, and U+00E9 is carried under 1 and 3 but refused under 2. U+1F600 takes two
  // units and is returned as both, while the lone surrogate U+D800 is returned alone.
  const struct {
    std::u16string text;
    DWORD encoding;
    std::u16string character;
    std::u16string shown;
  } rows[] = {
      {u"Bridge 7", kUtf8, u"", u""},
      {u"Bridge/7", kUtf8, u"/", u"\"/\" (U+002F)"},
      {u"Bridge/7", k7Bit, u"", u""},
      {u"a\"b", kUtf8, u"\"", u"\"\"\" (U+0022)"},
      {u"a\"b", k8Bit, u"\"", u"\"\"\" (U+0022)"},
      {u"a\nb", kUtf8, u"\n", u"U+000A"},
      {u"Proj\U0001F600", kUtf8, u"\U0001F600", u"\"\U0001F600\" (U+1F600)"},
      {u"x\xD800y", kUtf8, u"\xD800", u"\"\xD800\" (U+D800)"},
      {u"Caf\u00E9", kUtf8, u"", u""},
      {u"Caf\u00E9", k8Bit, u"", u""},
      {u"Caf\u00E9", k7Bit, u"\u00E9", u"\"\u00E9\" (U+00E9)"},
      {u"\u2200x", kUtf8, u"\u2200", u"\"\u2200\" (U+2200)"},
      {u"\u2200x", k8Bit, u"\u2200", u"\"\u2200\" (U+2200)"},
  };
  for (const auto& row : rows) {
    // Narrowing garbles a non-ASCII character in the trace, but its code point, such as U+2200,
    // stays readable.
    SCOPED_TRACE(std::string(row.shown.begin(), row.shown.end()) + " encoding " + std::to_string(row.encoding));
    EXPECT_EQ(CPTPCParameter::CharacterNotCarried(row.text, row.encoding), row.character);
    EXPECT_EQ(CPTPCParameter::ShownCharacter(row.character), row.shown);
    // These texts are far below both length limits, so the character alone decides.
    EXPECT_EQ(CPTPCParameter::TakesText(row.text, row.encoding), row.character.empty());
  }
  EXPECT_TRUE(CPTPCParameter::TakesText(std::u16string(CPTPCParameter::MaxLength, u'x'), kUtf8));
  EXPECT_FALSE(CPTPCParameter::TakesText(std::u16string(CPTPCParameter::MaxLength + 1, u'x'), kUtf8));
  // The job's field holds 255 bytes of UTF-8: 100 characters of two bytes, 85 of three.
  const struct {
    std::u16string text;
    size_t bytes;
    // Both limits apply. 86 characters of three bytes make 258 and fail, though 86 is below
    // MaxLength; 1 + 84 * 3 + 1 = 254 passes and 1 + 85 * 3 = 256 fails.
    bool taken;
  } lengths[] = {
      {std::u16string(100, u'\u00C4'), 200, true},
      {std::u16string(85, u'\u20AC'), 255, true},
      {std::u16string(86, u'\u20AC'), 258, false},
      {std::u16string(100, u'\u6F22'), 300, false},
      {u"a" + std::u16string(84, u'\u20AC') + u"a", 254, true},
      {u"a" + std::u16string(85, u'\u20AC'), 256, false},
  };
  for (const auto& row : lengths) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(CPTPCParameter::Utf8Bytes(row.text), row.bytes);
    EXPECT_EQ(CPTPCParameter::TakesText(row.text, kUtf8), row.taken);
  }
  // A surrogate pair counts as one character of four bytes, not as two units of three.
  EXPECT_EQ(CPTPCParameter::Utf8Bytes(u"\U0001F600"), 4u);
  // Without product data to ask, the settings' default: UTF-8.
  EXPECT_EQ(CPTPCParameter::JobTextEncoding(nullptr), kUtf8);
}

// Without FeatureInit the object has no worker, yet it still accepts a feature id. Each conversion
// must then fail, leave the document untouched and log the reason exactly once, which makes three
// records for three calls.
TEST_F(ParameterTest, WithoutAWorkerNothingIsWritten) {
  CPTPCParameter lone;
  EXPECT_EQ(lone.AddFeatureID(6001), 0u);
  ASSERT_TRUE(document.LoadBody(u"PrintTicket", u""));
  zlogtest::TakeProcessLog();
  EXPECT_EQ(lone.OnDevmodeToPrintTicketConversion(document.Get()), ZORU_FAILURE);
  EXPECT_EQ(lone.OnCompletePrintCapabilities(nullptr, document.Get()), ZORU_FAILURE);
  EXPECT_EQ(lone.OnPrintTicketToDevmodeConversion(document.Get()), ZORU_FAILURE);
  EXPECT_EQ(document.Body(), u"");
  size_t refusals = 0;
  for (const auto& record : zlogtest::TakeProcessLog()) refusals += record.message == u"m_pConfigWorker is invalid";
  EXPECT_EQ(refusals, 3u);
}

}  // namespace
