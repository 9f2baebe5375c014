// A printer's settings model reads the data file through the thread's connection until it ends: a
// second model built and ended beside it on the same thread leaves that connection to it, and the
// last of them closes it.
#include "tools/ocelctl/DataFileConnectionUse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FreshSystemRootTest.h"
#include "common/data/Database.h"
#include "common/data/FailedReadWatch.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

class DataFileConnectionUseTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(verbtest::RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }
  // The option the model holds of the feature of that name, by its display name.
  static std::string Shown(PreferencesModel& model, const std::vector<PreferencesModel::FeatureEntry>& features,
                           const std::string& name) {
    const PreferencesModel::FeatureEntry* feature = PreferencesModel::FindFeature(features, name);
    return feature != nullptr ? PreferencesModel::OptionName(*feature, model.Current(feature->id)) : "no such feature";
  }
};

TEST_F(DataFileConnectionUseTest, ASecondModelEndingLeavesTheFirstReadingTheDataFile) {
  Database::RemoveAndCloseConnection();
  const size_t connectionsBefore = Database::InstanceCount();
  {
    PreferencesModel first("LX44");
    ASSERT_EQ(first.Open(), "");
    const std::vector<PreferencesModel::FeatureEntry> features = first.Features();
    PreferencesModel::Resolved resolved;
    ASSERT_EQ(PreferencesModel::ResolveByName(features, {{"Print quality", "Best"}}, resolved), "");
    {
      PreferencesModel second("LX44");
      ASSERT_EQ(second.Open(), "");
      EXPECT_EQ(DataFileConnectionUse::OnThisThread(), 2);
    }
    EXPECT_EQ(DataFileConnectionUse::OnThisThread(), 1);
    // The quality's print mode is read from the data file as the quality is chosen.
    const FailedReadWatch reads;
    const PreferencesModel::ChoiceOutcome outcome = first.ApplyChoices(features, resolved);
    EXPECT_EQ(outcome.failed, "");
    EXPECT_FALSE(reads.Failed());
    EXPECT_EQ(Shown(first, features, "Resolution"), "1200 dpi");
  }
  EXPECT_EQ(DataFileConnectionUse::OnThisThread(), 0);
  EXPECT_EQ(Database::InstanceCount(), connectionsBefore);
}

}  // namespace
