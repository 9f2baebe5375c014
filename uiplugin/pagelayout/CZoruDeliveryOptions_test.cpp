/*
 * Checks what the user sees of delivery, hold-for-attended printing, page order and cutter:
 * control states, message boxes, pop-up texts and the escapes sent between them. The fixture
 * registers the features with a fake controller and serves the real objects, while a recorder
 * stands where collate would be. Tests that depend on product data first call ProductData, which
 * opens a new data file and replaces the worker, and only then select options and send escapes.
 */
#include "uiplugin/pagelayout/CZoruDeliveryOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataFileTestSupport.h"
#include "LayoutTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/ModalDialogs.h"
#include "uiplugin/pagelayout/CHoldForAttendedMode.h"
#include "uiplugin/pagelayout/CZoruCutter.h"
#include "uiplugin/pagelayout/CZoruPageOrder.h"

namespace {

using layouttest::kIconBits;

// Records the escapes it receives.
class EscapeRecorder : public CZoruFeature {
 public:
  // Answers 0, the success value, so the sender carries on; the data pointers are not looked at.
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void*, void*) override {
    received.emplace_back(requester, escapeId);
    return 0;
  }
  std::vector<std::pair<DWORD, DWORD>> received;
};

class DeliveryTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The message boxes are counted in a test below, so none from an earlier test may remain.
    standin::ClearModalDialogs();
    AddFeature(4118, 4118, 1, {1, 2});
    AddFeature(4311, 4284, 1, {1, 2, 3, 4, 6});
    AddFeature(4229, 4264, 2, {1, 2, 3});
    AddFeature(6435, 4264, 1, {1});
    AddFeature(4278, 4278, 2, {1, 2});
    AddFeature(6395, 4278, 1, {1});
    AddFeature(6396, 4278, 1, {1});
    AddFeature(4226, 4226, 1, {1, 2});
    AddFeature(4236, 4236, 1, {1, 2});
    AddFeature(6557, 4271, 1, {1});
    AddFeature(6561, 4271, 1, {1});
    Serve(delivery, 4264);
    Serve(hold, 4278);
    Serve(pageOrder, 4226);
    Serve(cutter, 4254);
    // Entered in the controller's table directly, so escapes meant for 4236 land in the recorder.
    controller.objects[4236] = &collate;
  }
  // The product data: the delivery limit (key 28, micrometres) and the product-data flag (key 29).
  void ProductData(const std::string& limit, const std::string& flag) {
    // The connection in use is closed first, so that later reads come from the new file. Limit and
    // flag are part of the file name, which gives each pair its own file.
    Database::RemoveAndCloseConnection();
    // Key 27 needs a row as well: the delivery code takes the limit only when keys 27 and 28 both
    // return a value.
    datafiletest::OpenOnThisThread(
        datafiletest::MakeDataFile("delivery-" + limit + "-" + flag,
                                   "CREATE TABLE PRODUCT_DATA (KeyID INTEGER PRIMARY KEY, KeyValue TEXT);"
                                   "INSERT INTO PRODUCT_DATA VALUES (1, '5'), (27, '0'), (28, '" +
                                       limit + "'), (29, '" + flag + "');"));
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    // Replacing the worker destroys the one these objects were initialised with, so they get the
    // new one before anything else is called on them.
    for (CZoruFeature* object : {static_cast<CZoruFeature*>(&delivery), static_cast<CZoruFeature*>(&hold),
                                 static_cast<CZoruFeature*>(&cutter)}) {
      EXPECT_EQ(object->FeatureInit(worker.get(), object->ClassID(), nullptr), 0u);
    }
  }
  DWORD ControlState(DWORD featureId) { return worker->GetAssociatedCurrentControlState(featureId); }

  CZoruDeliveryOptions delivery;
  CHoldForAttendedMode hold;
  CZoruPageOrder pageOrder;
  CZoruCutter cutter;
  EscapeRecorder collate;
};

TEST_F(DeliveryTest, ThePageTooLongForTheDeliveryShowsTheWarning) {
  // The expected state is 3 for a shown and enabled warning and 0 for an invisible one. The last
  // row has a limit of 30, which less the margin of 30 leaves 0, so even a height of 2000000
  // raises no warning.
  const struct {
    std::string limit;
    DWORD delivery;
    DWORD orientation;
    DWORD rotation;
    DWORD autoRotated;
    LONG width;
    LONG height;
    DWORD state;
  } rows[] = {
      {"1000000", 1, 1, 1, 0, 500000, 999970, 3},  // the height reaches the limit less 30
      {"1000000", 1, 1, 1, 0, 500000, 999969, 0},  {"1000000", 1, 2, 1, 0, 999970, 10, 3},  // landscape: the width
      {"1000000", 1, 2, 3, 0, 999970, 10, 0},       // landscape turned by 90 degrees: the height
      {"1000000", 1, 1, 1, 1, 999970, 10, 3},       // turned by auto-rotate: the width
      {"1000000", 2, 1, 1, 0, 500000, 2000000, 0},  // another delivery
      {"30", 1, 1, 1, 0, 500000, 2000000, 0},       // no limit worth the name
  };
  for (const auto& row : rows) {
    // The same delivery object serves all rows and keeps its fields between them, so each row
    // sends both the size and the auto-rotate escape.
    ProductData(row.limit, "0");
    Select(4229, row.delivery);
    Select(4118, row.orientation);
    Select(4311, row.rotation);
    escape::PaperDimension size{row.width, row.height};
    EXPECT_EQ(delivery.FeatureEscape(4326, 59, &size, nullptr), 0u);
    // Only this second escape makes the object read orientation and rotation, so the control is
    // checked after it and not after the size.
    CAutoRotateOutputInfo turned;
    turned.m_nRotate = static_cast<int>(row.autoRotated);
    EXPECT_EQ(delivery.FeatureEscape(6432, 49, &turned, nullptr), 0u);
    EXPECT_EQ(ControlState(6435), row.state) << row.limit << " " << row.width << "x" << row.height;
  }
  EXPECT_EQ(delivery.FeatureEscape(4326, 59, nullptr, nullptr), ZORU_FAILURE);
  // A valid pointer is passed so that the refusal comes from the unknown escape id and not from
  // the null check.
  DWORD any = 0;
  EXPECT_EQ(delivery.FeatureEscape(4326, 77, &any, nullptr), ZORU_FAILURE);
}

TEST_F(DeliveryTest, HoldForAttendedPrintingFollowsTheDelivery) {
  Select(4229, 1);
  // The bits 7 make this a change by the user; with others the delivery object would not pass
  // anything on to hold-for-attended printing.
  EXPECT_EQ(delivery.OnNotifyFeatureChanged(4229, 7), 0u);
  EXPECT_EQ(Current(4278), 1u);
  EXPECT_EQ(ControlState(6395), 3u);
  EXPECT_EQ(ControlState(4278), 2u);
  Select(4229, 2);
  DWORD feature = 4229;
  // Here the hold object is called directly, as after loading settings, with no delivery
  // notification in between.
  EXPECT_EQ(hold.OnSnapshotUpdateFromDevmode(&feature), 0u);
  EXPECT_EQ(Current(4278), 1u);  // the selection stays
  EXPECT_EQ(ControlState(6395), 0u);
  EXPECT_EQ(ControlState(4278), 3u);
  EXPECT_EQ(hold.FeatureEscape(4229, 77, nullptr, nullptr), ZORU_FAILURE);
  ExpectEscapes(hold, 4229, {{43, 4278, 2, true}, {43, 4226, 2, true}});
}

TEST_F(DeliveryTest, MessagesOfTheWarningAndHoldControls) {
  // The answers are queued before any click, one for each of the three boxes opened below.
  for (int box = 0; box < 3; ++box) standin::ExpectMessageBox(IDOK);
  Select(4229, 1);
  EXPECT_EQ(delivery.OnNotify(6435), 0u);
  EXPECT_EQ(hold.ConstraintCallBack(6396, "5452", "8464", nullptr), 0u);
  EXPECT_EQ(hold.HoldMessage(), u"\n\n");  // no strings library here: both texts are empty
  EXPECT_EQ(hold.OnNotify(6396), 0u);
  EXPECT_EQ(hold.OnNotify(6395), 0u);
  const auto boxes = standin::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].style & kIconBits, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(boxes[1].style & kIconBits, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(boxes[2].style & kIconBits, static_cast<UINT>(MB_ICONINFORMATION));
  // The delivery feature itself is not the warning control, so this opens no box and the count
  // stays at three.
  EXPECT_EQ(delivery.OnNotify(4229), 0u);
  EXPECT_EQ(standin::ShownMessageBoxes().size(), 3u);
}

TEST_F(DeliveryTest, TheUnavailablePopupNamesTheFeatureOfTheProductDataFlag) {
  const struct {
    std::string flag;
    bool delivery;
    // Flag 1 stands for delivery and 2 for the cutter; 5 matches neither, so both objects must
    // leave the dialog and container empty.
    bool cutter;
  } rows[] = {{"1", true, false}, {"2", false, true}, {"5", false, false}};
  for (const auto& row : rows) {
    ProductData("0", row.flag);
    for (const auto& [object, named] :
         {std::pair<CZoruFeature*, bool>{&delivery, row.delivery}, {&cutter, row.cutter}}) {
      // Fresh for each object, so a value left by the one before cannot pass for an answer.
      DWORD dialog = 0;
      WCHAR container[MAX_PATH] = {};
      // The result is 1 whether or not the pop-up is named, so only the dialog id and the
      // container name tell the cases apart.
      EXPECT_EQ(object->GetCustomConflictList(0, nullptr, &dialog, container), 1u);
      EXPECT_EQ(dialog, named ? 930u : 0u) << row.flag;
      EXPECT_EQ(std::u16string(container), named ? u"FeatureUnavailableWithDescription" : u"") << row.flag;
    }
  }
}

TEST_F(DeliveryTest, ThePageOrderTellsCollateAndPreview) {
  EXPECT_EQ(pageOrder.OnNotify(4226), 0u);
  EXPECT_EQ(collate.received, (std::vector<std::pair<DWORD, DWORD>>{{4226, 60}}));
  // Unlike the delivery object, the page order accepts escape 77 and a null input.
  EXPECT_EQ(pageOrder.FeatureEscape(4226, 77, nullptr, nullptr), 0u);
  ExpectEscapes(pageOrder, 4226, {{43, 4226, 2, true}});
}

}  // namespace
