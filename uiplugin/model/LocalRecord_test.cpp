#include "uiplugin/model/LocalRecord.h"

#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

#include "FailEachCall.h"
#include "standin/Faults.h"
#include "uiplugin/model/ZoruOption.h"

namespace {

// A record handed to a list that cannot grow for want of memory is still its giver's (still open,
// freed once, by the giver); once there is room the list owns it.
TEST(LocalRecordTest, ARecordAdoptedWhileTheListCannotGrowStaysTheGivers) {
  std::vector<std::pair<DWORD, LocalRecord<_ZORU_OPTION>>> list;
  LocalRecord<_ZORU_OPTION> given = AllocateLocalRecord<_ZORU_OPTION>(u"LocalRecordTest", __LINE__);
  const standin::OpenCounts held = standin::CountOpen();
  bool refused = false;
  {
    const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, 1);
    try {
      AdoptIntoList(list, DWORD{7}, given.get());
    } catch (const std::bad_alloc&) {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(standin::CountOpen(), held) << standin::CountOpen().DifferenceFrom(held);
  AdoptIntoList(list, DWORD{8}, given.release());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, 8u);
  EXPECT_NE(list[0].second, nullptr);
}

}  // namespace
