/*
 * Checks that registered objects can be found, taken and destroyed by key, and that engine
 * creations survive running out of memory. The first test drives a registry directly with a small
 * local type. The other two make engine objects repeatedly while FailEachCallInTurn and
 * AnswerWithFault bring in allocation faults, and delete whatever was made so that nothing stays
 * open between runs.
 */
#include "HandleRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FailEachCall.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

using standin::FaultKind;

// The one-argument Adopt needs an Object() to take its key from, so this type offers the address
// of its own field.
struct Adoptee {
  int value = 0;
  int* Object() { return &value; }
};

TEST(HandleRegistryTest, AnObjectIsFoundByEachKeyUntilDestroyed) {
  HandleRegistry<Adoptee> registry;
  auto owned = std::make_unique<Adoptee>();
  Adoptee* raw = owned.get();
  // Only the address matters: it serves as a second key, distinct from the object's own address.
  const int other = 0;
  ASSERT_EQ(registry.Adopt(std::move(owned), {raw, &other}), raw);
  EXPECT_EQ(registry.Find(raw), raw);
  EXPECT_EQ(registry.Find(&other), raw);
  EXPECT_EQ(registry.Find(nullptr), nullptr);
  EXPECT_EQ(registry.Adopt(nullptr), nullptr);
  // Take and Destroy each remove just the key they are given. The second key is therefore taken
  // out first, while the object still lives under raw; destroying first would leave &other mapped
  // to freed memory.
  EXPECT_EQ(registry.Take(&other), raw);
  EXPECT_TRUE(registry.Destroy(raw));
  // The key is gone by now, so Take answers null, the delete does nothing and the answer is false.
  EXPECT_FALSE(registry.Destroy(raw));
  EXPECT_EQ(registry.Find(raw), nullptr);
}

// An engine object made while memory runs out is either made whole or not at all: each creation
// answers null or a live object, and nothing it took is left behind (the sweep counts what is open;
// the leak checker sees the rest).
struct Creation {
  // Shown in the trace of a failed check, since all kinds run through the same loop.
  std::string name;
  std::function<void*()> create;
  std::function<void(void*)> destroy;
};

// Handles and object pointers of different types travel as void* so that one table holds them all;
// each destroy must cast back to a type that fits what its create made.
std::vector<Creation> Creations() {
  return {
      {"palette", [] { return static_cast<void*>(EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0)); },
       [](void* h) { EXPECT_TRUE(EngDeletePalette(static_cast<HPALETTE>(h))); }},
      {"bitmap",
       [] {
         return static_cast<void*>(EngCreateBitmap(SIZEL{8, 8}, 0, BMF_24BPP, 0, nullptr));
       },
       [](void* h) { EXPECT_TRUE(EngDeleteSurface(static_cast<HSURF>(h))); }},
      {"device surface",
       [] {
         return static_cast<void*>(EngCreateDeviceSurface(reinterpret_cast<DHSURF>(1), SIZEL{8, 8}, BMF_24BPP));
       },
       [](void* h) { EXPECT_TRUE(EngDeleteSurface(static_cast<HSURF>(h))); }},
      {"device", [] { return static_cast<void*>(standin::CreateGdiDevice(DRVENABLEDATA{}, nullptr)); },
       [](void* h) { EXPECT_TRUE(standin::DeleteGdiDevice(static_cast<HDEV>(h))); }},
      {"path", [] { return static_cast<void*>(EngCreatePath()); },
       [](void* h) { EngDeletePath(static_cast<PATHOBJ*>(h)); }},
      {"clip", [] { return static_cast<void*>(EngCreateClip()); },
       [](void* h) { EngDeleteClip(static_cast<CLIPOBJ*>(h)); }},
      {"brush", [] { return static_cast<void*>(standin::CreateSolidBrushObj(0x123456)); },
       [](void* h) { standin::DeleteBrushObj(static_cast<BRUSHOBJ*>(h)); }},
      {"transform",
       [] {
         return static_cast<void*>(standin::CreateXformObj(XFORML{1, 0, 0, 1, 0, 0}));
       },
       [](void* h) { standin::DeleteXformObj(static_cast<XFORMOBJ*>(h)); }},
  };
}

TEST(HandleRegistryTest, EachEngineObjectIsMadeWholeOrNotAtAllWhenMemoryRunsOut) {
  for (const Creation& creation : Creations()) {
    SCOPED_TRACE(creation.name);
    standin::testing::FailEachCallInTurn(FaultKind::kAllocation, [&](uint64_t nth) {
      void* made = standin::testing::AnswerWithFault(FaultKind::kAllocation, nth, static_cast<void*>(nullptr),
                                                     [&] { return creation.create(); });
      // Only nth 0 demands an object. For any other nth both null and an object pass, and an
      // object is destroyed either way.
      if (nth == 0) {
        EXPECT_NE(made, nullptr);
      }
      if (made != nullptr) creation.destroy(made);
    });
  }
}

TEST(HandleRegistryTest, ATableTranslationIsMadeWholeOrNotAtAllWhenMemoryRunsOut) {
  ULONG entries[2] = {0x000000u, 0xFFFFFFu};
  // Both palettes are made before the faults begin, so only the creation of the translation is put
  // to the test.
  HPALETTE indexed = EngCreatePalette(PAL_INDEXED, 2, entries, 0, 0, 0);
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  standin::testing::FailEachCallInTurn(FaultKind::kAllocation, [&](uint64_t nth) {
    XLATEOBJ* made = standin::testing::AnswerWithFault(FaultKind::kAllocation, nth, static_cast<XLATEOBJ*>(nullptr),
                                                       [&] { return standin::CreateXlateObj(indexed, rgb); });
    if (nth == 0) {
      EXPECT_NE(made, nullptr);
    }
    if (made != nullptr) standin::DeleteXlateObj(made);
  });
  // The palettes are deleted last because every run of the loop builds its translation from them.
  EXPECT_TRUE(EngDeletePalette(indexed));
  EXPECT_TRUE(EngDeletePalette(rgb));
}

}  // namespace
