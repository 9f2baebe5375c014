/*
 * Exercises the base feature through a real worker on a fake controller: identity and feature ids,
 * index mapping, escapes, constraint actions, default hooks, and the conversions between a
 * PrintTicket and the current option. Conversions depend on the feature ids added to the object
 * and on the PrintSchema names given to features and options in the snapshot. The two conversion
 * tests repeat their work with an allocation failing at a different point each round. The product
 * data test swaps the thread's database connection, so it closes the old one before opening the
 * next.
 */
#include "uiplugin/features/CZoruFeature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "DataFileTestSupport.h"
#include "FailEachCall.h"
#include "PrintSchemaDocumentTest.h"
#include "WorkerTestSupport.h"

namespace {

// The base feature with its document-free conversion steps reachable from the test.
class ExposedFeature : public CZoruFeature {
 public:
  using CZoruFeature::CollectSchemaOptions;
  using CZoruFeature::m_OptionIdentityFlags;
  using CZoruFeature::m_OptionIDs;
  using CZoruFeature::m_OptionVocabMaps;
  using CZoruFeature::SelectOptionByVocabMap;
};

// Records the escapes it receives and answers a fixed result.
class EscapeRecorder : public CZoruFeature {
 public:
  // Reads the input as a DWORD and writes an int, so both pointers must be valid. The written 1
  // lets a test see that the answer came through.
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void* in, void* out) override {
    received.push_back({requester, escapeId, *static_cast<DWORD*>(in)});
    *static_cast<int*>(out) = 1;
    return 0;
  }
  struct Escape {
    DWORD requester;
    DWORD escape;
    DWORD in;
  };
  std::vector<Escape> received;
};

class FeatureTest : public workertest::WorkerTest {
 protected:
  // The current options start as the defaults, 3 for feature 4114 and 2 for 4115. Registering the
  // object under class 4114 lets the controller find it; class 4115 has no object of its own here.
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4114, 4114, 3, {1, 3, 17});
    AddFeature(4115, 4115, 2, {1, 2, 3});
    EXPECT_EQ(feature.FeatureInit(worker.get(), 4114, nullptr), 0u);
    controller.objects[4114] = &feature;
  }
  ExposedFeature feature;
};

TEST_F(FeatureTest, ABaseFeatureKeepsItsWorkerClassAndFeatureIdsInTheirOrder) {
  EXPECT_EQ(feature.Worker(), worker.get());
  EXPECT_EQ(feature.ClassID(), 4114);
  // The ids are kept in the order they were added, the first being the class's own. Uninitialising
  // drops the worker pointer again.
  for (DWORD id : {4114u, 4121u, 4131u}) EXPECT_EQ(feature.AddFeatureID(id), 0u);
  EXPECT_EQ(feature.FeatureIDs(), (std::vector<DWORD>{4114, 4121, 4131}));
  EXPECT_EQ(feature.FeatureUnInit(), 0u);
  EXPECT_EQ(feature.Worker(), nullptr);
}

TEST_F(FeatureTest, ReportedIndexIsTheOptionIdOrTheDefault) {
  LONG index = 0;
  EXPECT_EQ(feature.GetReportedIndexFromOptionId(4114, 17, &index), 0u);
  EXPECT_EQ(index, 17);
  // 99 is not an option of 4114. The call still succeeds and reports the default, 3, so success
  // does not prove that the id was valid.
  EXPECT_EQ(feature.GetReportedIndexFromOptionId(4114, 99, &index), 0u);
  EXPECT_EQ(index, 3);
  DWORD option = 0;
  EXPECT_EQ(feature.GetOptionIdFromReportedIndex(4114, 1, &option), 0u);
  EXPECT_EQ(option, 1u);
  // An object that was never initialised has no worker to ask, and reports that through the last
  // error as well.
  CZoruFeature unbound;
  EXPECT_EQ(unbound.GetReportedIndexFromOptionId(4114, 17, &index), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(FeatureTest, ADerivedMappingServesBothDirections) {
  class Doubling : public CZoruFeature {
   public:
    // The base answers the opposite direction by calling this same virtual method with the index
    // as its argument, so 21 becomes 42 and not an inverse. A class whose mapping is not its own
    // inverse has to override both directions.
    DWORD GetReportedIndexFromOptionId(DWORD, DWORD optionId, LONG* index) override {
      *index = static_cast<LONG>(optionId * 2);
      return 0;
    }
  } doubling;
  DWORD option = 0;
  EXPECT_EQ(doubling.GetOptionIdFromReportedIndex(4114, 21, &option), 0u);
  EXPECT_EQ(option, 42u);
}

TEST_F(FeatureTest, EscapeFortyThreeSelectsForTheOwnerWithoutConstraints) {
  // The output pointer carries the target feature id into the call, and the input pointer carries
  // the option.
  DWORD target = 4115;
  int option = 3;
  // Runs recorded earlier are cleared, so an empty record afterwards shows that this selection ran
  // no constraints.
  controller.constraintRuns.clear();
  EXPECT_EQ(feature.FeatureEscape(4114, escape::ESCAPE_SELECT_OPTION, &option, &target), 0u);
  EXPECT_EQ(Current(4115), 3u);
  EXPECT_TRUE(controller.constraintRuns.empty());
  option = 77;  // not an option of 4115: the snapshot's answer comes back unchanged
  EXPECT_EQ(feature.FeatureEscape(4114, escape::ESCAPE_SELECT_OPTION, &option, &target), ZORU_OPTION_NOT_VALID);
  // 4999 was never added, so no class owns it and the selection fails. Escape 19 is not one the
  // base answers.
  target = 4999;
  EXPECT_EQ(feature.FeatureEscape(4114, escape::ESCAPE_SELECT_OPTION, &option, &target), ZORU_FAILURE);
  EXPECT_EQ(feature.FeatureEscape(4114, 19, &option, &target), ZORU_FAILURE);
}

TEST_F(FeatureTest, AConstraintActionNotifiesTheNamedFeatureOnlyAfterAUserSelection) {
  EscapeRecorder quickSets;
  AddFeature(4328, 4276, 1, {1});
  controller.objects[4276] = &quickSets;
  int result = 0;
  // Without a selection by the user the action answers 2 and sends nothing, although the named
  // feature exists and has an object.
  EXPECT_EQ(feature.OnConstraintAction(4114, "", "4328", "", &result), 0u);
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(quickSets.received.empty());
  DWORD featureId = 4115;
  DWORD option = 3;
  // Any feature's user selection is enough: here it is 4115, neither the acting feature nor the
  // notified one. The escape then goes to the object of the class that owns 4328, with that
  // feature id as its input.
  ASSERT_EQ(controller.snapshot.SetUserSelectedOption(&featureId, &option), 0u);
  EXPECT_EQ(feature.OnConstraintAction(4114, "", "4328", "", &result), 0u);
  ASSERT_EQ(quickSets.received.size(), 1u);
  EXPECT_EQ(quickSets.received[0].requester, 4114u);
  EXPECT_EQ(quickSets.received[0].escape, escape::ESCAPE_CONSTRAINT_NOTIFY);
  EXPECT_EQ(quickSets.received[0].in, 4328u);
  EXPECT_EQ(result, 1);
}

TEST_F(FeatureTest, DefaultHooksAnswerNothing) {
  // Preset to a non-null pointer, so a null afterwards proves that the hook cleared it.
  void* data = &feature;
  EXPECT_EQ(feature.GetDataFromOptionID(4114, 1, &data), 0u);
  EXPECT_EQ(data, nullptr);
  // FreeData takes a block made by AllocateOptionCustomData, releases it and sets the caller's
  // pointer to null.
  data = AllocateOptionCustomData(8);
  EXPECT_EQ(feature.FreeData(4114, &data), 0u);
  EXPECT_EQ(data, nullptr);
  // Preset to 5 so that the 0 must come from the hook, which tells the caller that the capability
  // was not handled.
  int handled = 5;
  DWORD result = 0;
  EXPECT_EQ(feature.OnDeviceCapabilities(nullptr, nullptr, 2, nullptr, nullptr, nullptr, 0, &result, &handled), 0u);
  EXPECT_EQ(handled, 0);
  DWORD remapped = 4116;
  EXPECT_EQ(feature.RemapConflictFeatureID(&remapped), 0u);
  EXPECT_EQ(remapped, 4116u);
  CZoruFeature unbound;
  WCHAR text[8] = {};
  DWORD size = 8;
  EXPECT_EQ(unbound.ReadString(3470, text, &size), ZORU_FAILURE);
}

TEST_F(FeatureTest, SchemaNamesAndTheirQualifiedForm) {
  // The exact text "0" and a null pointer stand for no name. "00" and the empty text count as
  // names, so the test is neither for a leading zero nor for emptiness.
  EXPECT_FALSE(CZoruFeature::IsSchemaName(u"0"));
  EXPECT_FALSE(CZoruFeature::IsSchemaName(nullptr));
  EXPECT_TRUE(CZoruFeature::IsSchemaName(u"00"));
  EXPECT_TRUE(CZoruFeature::IsSchemaName(u""));
  // The prefix brings its own colon and the parts are simply joined, so an empty name leaves the
  // bare prefix.
  EXPECT_EQ(CZoruFeature::QualifiedName(u"psk:", u"PageMediaSize"), u"psk:PageMediaSize");
  EXPECT_EQ(CZoruFeature::QualifiedName(u"ns0000:", u""), u"ns0000:");
}

TEST_F(FeatureTest, OptionsAreCollectedLastPositionFirstAndSelectedByTheirPrintSchemaName) {
  NameFeature(4114, u"psk:", u"PageMediaSize");
  NameOption(4114, 1, u"psk:", u"NorthAmericaLetter", 1);
  NameOption(4114, 3, u"psk:", u"ISOA4");
  NameOption(4114, 17, u"psk:", u"ISOA3");
  ASSERT_TRUE(feature.CollectSchemaOptions(4114));
  // The three vectors run in parallel: index 0 holds option 17, its name ISOA3 and its flag 0,
  // while the flag 1 given to option 1 comes last.
  EXPECT_EQ(feature.m_OptionIDs, (std::vector<DWORD>{17, 3, 1}));
  EXPECT_EQ(feature.m_OptionVocabMaps, (std::vector<std::u16string>{u"ISOA3", u"ISOA4", u"NorthAmericaLetter"}));
  EXPECT_EQ(feature.m_OptionIdentityFlags, (std::vector<DWORD>{0, 0, 1}));
  EXPECT_EQ(feature.SelectOptionByVocabMap(4114, u"ISOA3"), 0u);
  EXPECT_EQ(Current(4114), 17u);
  EXPECT_EQ(State(4114, 17), 6u);  // the selection kind of a PrintTicket
  // A name that matches no option is not an error: the call answers 0 and the selection stays at
  // 17.
  EXPECT_EQ(feature.SelectOptionByVocabMap(4114, u"ISOB9"), 0u);
  EXPECT_EQ(Current(4114), 17u);
  // The option held already is not selected again: its constraints do not run.
  controller.constraintRuns.clear();
  EXPECT_EQ(feature.SelectOptionByVocabMap(4114, u"ISOA3"), 0u);
  EXPECT_TRUE(controller.constraintRuns.empty());
  EXPECT_EQ(feature.SelectOptionByVocabMap(4114, u"ISOA4"), 0u);
  EXPECT_FALSE(controller.constraintRuns.empty());
}

TEST_F(FeatureTest, AFeatureWithoutPrintSchemaNameIsNotCollected) {
  EXPECT_FALSE(feature.CollectSchemaOptions(4115));
  // Namespace and name are tested apart: "0" in either of them is enough to keep the feature out,
  // and nothing is collected.
  NameFeature(4115, u"0", u"JobPrintQuality");
  EXPECT_FALSE(feature.CollectSchemaOptions(4115));
  NameFeature(4115, u"psk:", u"0");
  EXPECT_FALSE(feature.CollectSchemaOptions(4115));
  EXPECT_TRUE(feature.m_OptionIDs.empty());
}

TEST_F(FeatureTest, EachFeatureIsConvertedAgainstItsOwnOptions) {
  NameFeature(4114, u"psk:", u"PageMediaSize");
  NameFeature(4115, u"psk:", u"PageOutputQuality");
  // Both features have an option called Draft, 1 in 4114 and 2 in 4115. Selecting by name for 4115
  // must therefore find 2 and leave 4114 at its default, 3.
  NameOption(4114, 1, u"psk:", u"Draft");
  NameOption(4115, 2, u"psk:", u"Draft");
  ASSERT_TRUE(feature.CollectSchemaOptions(4115));
  // Options without a name given here are collected too, so the vector holds all three options of
  // 4115.
  EXPECT_EQ(feature.m_OptionIDs, (std::vector<DWORD>{3, 2, 1}));
  controller.owners[4115] = 4114;  // the object serves both features
  EXPECT_EQ(feature.SelectOptionByVocabMap(4115, u"Draft"), 0u);
  EXPECT_EQ(Current(4115), 2u);
  EXPECT_EQ(Current(4114), 3u);
}

// A ticket the core driver wrote the feature into, converted while memory runs out at each
// allocation in turn: the feature is replaced by this one's selection, or the conversion fails. A
// lookup that ran out of memory is no ticket without the feature: both would stay.
TEST_F(FeatureTest, AFeatureReplacedShortOfMemoryIsReplacedOrFails) {
  NameFeature(4114, u"psk:", u"PageMediaSize");
  NameOption(4114, 1, u"psk:", u"NorthAmericaLetter");
  NameOption(4114, 3, u"psk:", u"ISOA4");
  NameOption(4114, 17, u"psk:", u"ISOA3");
  // The conversion works through the ids added to the object, so without this call it would have
  // no feature to write.
  ASSERT_EQ(feature.AddFeatureID(4114), 0u);
  ASSERT_TRUE(feature.CollectSchemaOptions(4114));
  ASSERT_EQ(feature.SelectOptionByVocabMap(4114, u"ISOA4"), 0u);
  PrintSchemaDocument document;
  document.Open();
  std::u16string faultless;
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    // Reloaded in every round, so a feature replaced in an earlier round cannot pass for this
    // one's result.
    ASSERT_TRUE(document.LoadBody(
        u"PrintTicket", u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOB9\"/></psf:Feature>"));
    const DWORD answer = standin::testing::AnswerWithFault(standin::FaultKind::kAllocation, nth, ZORU_FAILURE, [&] {
      return feature.OnDevmodeToPrintTicketConversion(document.Get());
    });
    const std::u16string body = document.Body();
    // Round 0 runs without a fault and sets the reference text. A later round that reports success
    // must give exactly that text, while one that reports failure is not held to any content.
    if (nth == 0) {
      ASSERT_EQ(answer, 0u);
      EXPECT_EQ(body, u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/></psf:Feature>");
      faultless = body;
    } else if (answer == 0) {
      EXPECT_EQ(body, faultless);
    }
  });
  document.Close();
}

// A ticket read while memory runs out at each allocation in turn: the ticket's option is selected,
// or the conversion fails; a lookup that ran out of memory is no ticket without the feature, and
// the option read is never left behind.
TEST_F(FeatureTest, ATicketReadShortOfMemorySelectsItsOptionOrFails) {
  // A private option: its namespace is taken off the name read.
  NameFeature(4114, u"ns0000:", u"PageForm");
  NameOption(4114, 3, u"ns0000:", u"QX_UserForm_12");
  NameOption(4114, 17, u"ns0000:", u"QX_UserForm_3");
  ASSERT_EQ(feature.AddFeatureID(4114), 0u);
  PrintSchemaDocument document;
  document.Open();
  ASSERT_TRUE(document.LoadBody(
      u"PrintTicket",
      u"<psf:Feature name=\"ns0000:PageForm\"><psf:Option name=\"ns0000:QX_UserForm_3\"/></psf:Feature>"));
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    // Puts the selection on option 3 before each read, so finding 17 afterwards proves that the
    // ticket was read in this round.
    ASSERT_EQ(feature.SelectOptionByVocabMap(4114, u"QX_UserForm_12"), 0u);
    const DWORD answer = standin::testing::AnswerWithFault(standin::FaultKind::kAllocation, nth, ZORU_FAILURE, [&] {
      return feature.OnPrintTicketToDevmodeConversion(document.Get());
    });
    if (nth == 0) {
      ASSERT_EQ(answer, 0u);
    }
    // A failed conversion is accepted with any selection; a reported success must have selected
    // the ticket's option.
    if (answer == 0) {
      EXPECT_EQ(Current(4114), 17u);
    }
  });
  document.Close();
}

TEST_F(FeatureTest, ProductDataFlagIsKeyTwentyNineOrZero) {
  // The connection left by the fixture goes first, so that the reads below use the file opened
  // here.
  Database::RemoveAndCloseConnection();
  datafiletest::OpenOnThisThread(
      datafiletest::MakeDataFile("flag-2",
                                 "CREATE TABLE PRODUCT_DATA (KeyID INTEGER PRIMARY KEY, KeyValue TEXT);"
                                 "INSERT INTO PRODUCT_DATA VALUES (1, '5'), (29, '2');"));
  EXPECT_EQ(feature.GetProductDataFlag(), 2);
  // The worker reads the table once: a worker on a data file without the key answers 0.
  Database::RemoveAndCloseConnection();
  datafiletest::OpenOnThisThread(
      datafiletest::MakeDataFile("flag-none",
                                 "CREATE TABLE PRODUCT_DATA (KeyID INTEGER PRIMARY KEY, KeyValue TEXT);"
                                 "INSERT INTO PRODUCT_DATA VALUES (1, '5');"));
  // The first worker has already read its table, so the second file is seen only through a new
  // worker, with a feature object bound to it.
  CZoruConfigWorker fresh(&controller);
  ExposedFeature other;
  EXPECT_EQ(other.FeatureInit(&fresh, 4115, nullptr), 0u);
  EXPECT_EQ(other.GetProductDataFlag(), 0);
  Database::RemoveAndCloseConnection();
}

}  // namespace
