#include "uiplugin/quality/CPrintQualityLevelFeature.h"

#include <gtest/gtest.h>
#include <wingdi.h>

#include <optional>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "ZLogTestSupport.h"

namespace {

constexpr DWORD kNotAnswered = 0xFFFFFFFF;

class PrintQualityLevelTest : public controllertest::SamplePrinterTest {
 protected:
  // A private block of the model's settings whose key 196 holds the value, or the model's own.
  std::vector<BYTE> Block(std::optional<DWORD> manager) {
    std::vector<BYTE> block(PRIVATEDM_SIZE, 0);
    auto* privateDevmode = reinterpret_cast<_TPrivateDm*>(block.data());
    InitializeEmptyPrivateDm(privateDevmode);
    CZoruConfigController controller;
    EXPECT_EQ(controller.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    CZoruSettingsManager settings;
    EXPECT_TRUE(settings.Init(printer));
    EXPECT_TRUE(settings.ImportFromSnapshot(controller.GetSnapShot(), false));
    if (manager) {
      EXPECT_TRUE(settings.SetDword(CPrintQualityLevelFeature::ResolutionManagerKey, *manager));
    }
    EXPECT_TRUE(settings.ExportToDevmode(privateDevmode));
    return block;
  }
  struct Answer {
    DWORD status;
    DWORD result;
    int handled;
  };
  Answer Ask(WORD capability, std::vector<BYTE>& block, void* output) {
    Answer answer{0, kNotAnswered, -1};
    answer.status = level.OnDeviceCapabilities(printer, nullptr, capability, output, nullptr, block.data(), 0,
                                               &answer.result, &answer.handled);
    return answer;
  }

  CPrintQualityLevelFeature level;
};

TEST_F(PrintQualityLevelTest, AnApplicationManagingTheResolutionIsOfferedNone) {
  struct Row {
    std::optional<DWORD> manager;
    bool withBuffer;
    DWORD result;
    int handled;
  };
  const Row rows[] = {
      {2, false, 0, 1},                        // the count is 0
      {2, true, kNotAnswered, -1},             // the core driver's list stays
      {1, false, kNotAnswered, 0},             // the resolution feature answers
      {std::nullopt, false, kNotAnswered, 0},  // the model's own value too
  };
  for (const Row& row : rows) {
    std::vector<BYTE> block = Block(row.manager);
    std::vector<LONG> buffer(64);
    const Answer answer = Ask(DC_ENUMRESOLUTIONS, block, row.withBuffer ? buffer.data() : nullptr);
    EXPECT_EQ(answer.result, row.result) << row.manager.value_or(0) << row.withBuffer;
    EXPECT_EQ(answer.handled, row.handled) << row.manager.value_or(0) << row.withBuffer;
    if (row.manager == 2u) {
      EXPECT_EQ(answer.status, static_cast<DWORD>(E_NOTIMPL));
    }
  }
  std::vector<BYTE> block = Block(2);
  const Answer other = Ask(DC_PAPERS, block, nullptr);
  EXPECT_EQ(other.status, static_cast<DWORD>(E_NOTIMPL));
  EXPECT_EQ(other.handled, -1);
}

TEST_F(PrintQualityLevelTest, WithoutAPrinterOrABlockTheResolutionIsNotTheApplications) {
  std::vector<BYTE> block = Block(2);
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CPrintQualityLevelFeature::isResolutionManagedByApplication(
      nullptr, reinterpret_cast<_TPrivateDm*>(block.data())));
  EXPECT_FALSE(CPrintQualityLevelFeature::isResolutionManagedByApplication(printer, nullptr));
  std::vector<std::u16string> messages;
  for (const auto& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"hPrinter is invalid", u"pOEMDM is invalid"}));
  EXPECT_TRUE(CPrintQualityLevelFeature::isResolutionManagedByApplication(
      printer, reinterpret_cast<_TPrivateDm*>(block.data())));
}

}  // namespace
