// The rendering plug-in interfaces: the slot of every method in the plug-in's table, which the core
// driver and the plug-in (built apart) both rely on, and the class and interface ids.
#include <gtest/gtest.h>

#include <cstring>

#include "printoem.h"

namespace {

// The table slot of a virtual method (Itanium C++ ABI: a pointer to a virtual member holds one
// plus the slot's byte offset in the table).
template <typename Method>
size_t SlotOf(Method method) {
  // The two words of a member pointer under this ABI. Only the first is used; the second adjusts
  // the object pointer and does not affect the slot.
  struct Representation {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  };
  // Stops the build where member pointers have another size, since the copy below would then read
  // the wrong bytes.
  static_assert(sizeof(Method) == sizeof(Representation));
  Representation representation;
  // Copied byte by byte because the language has no cast from a member pointer to an integer.
  std::memcpy(&representation, &method, sizeof(representation));
  // Removes the added one and divides the byte offset by the size of a slot: with 8-byte pointers
  // the fourth method holds 25, and (25 - 1) / 8 = 3.
  return (representation.pointer - 1) / sizeof(void*);
}

// Callers built apart reach a method by its slot number alone, so adding, removing or moving one
// shifts those after it without any build error. The table therefore lists slots 0 to 29 without a
// gap.
TEST(RenderPluginContract, EveryMethodSitsInItsSlot) {
  const struct {
    const char* name;
    size_t slot;
    size_t expected;
  } cases[] = {
      {"QueryInterface", SlotOf(&IPrintOemUni3::QueryInterface), 0},
      {"AddRef", SlotOf(&IPrintOemUni3::AddRef), 1},
      {"Release", SlotOf(&IPrintOemUni3::Release), 2},
      {"GetInfo", SlotOf(&IPrintOemUni3::GetInfo), 3},
      {"DevMode", SlotOf(&IPrintOemUni3::DevMode), 4},
      {"EnableDriver", SlotOf(&IPrintOemUni3::EnableDriver), 5},
      {"DisableDriver", SlotOf(&IPrintOemUni3::DisableDriver), 6},
      {"EnablePDEV", SlotOf(&IPrintOemUni3::EnablePDEV), 7},
      {"DisablePDEV", SlotOf(&IPrintOemUni3::DisablePDEV), 8},
      {"ResetPDEV", SlotOf(&IPrintOemUni3::ResetPDEV), 9},
      {"PublishDriverInterface", SlotOf(&IPrintOemUni3::PublishDriverInterface), 10},
      {"GetImplementedMethod", SlotOf(&IPrintOemUni3::GetImplementedMethod), 11},
      {"DriverDMS", SlotOf(&IPrintOemUni3::DriverDMS), 12},
      {"CommandCallback", SlotOf(&IPrintOemUni3::CommandCallback), 13},
      {"ImageProcessing", SlotOf(&IPrintOemUni3::ImageProcessing), 14},
      {"FilterGraphics", SlotOf(&IPrintOemUni3::FilterGraphics), 15},
      {"Compression", SlotOf(&IPrintOemUni3::Compression), 16},
      {"HalftonePattern", SlotOf(&IPrintOemUni3::HalftonePattern), 17},
      {"MemoryUsage", SlotOf(&IPrintOemUni3::MemoryUsage), 18},
      {"TTYGetInfo", SlotOf(&IPrintOemUni3::TTYGetInfo), 19},
      {"DownloadFontHeader", SlotOf(&IPrintOemUni3::DownloadFontHeader), 20},
      {"DownloadCharGlyph", SlotOf(&IPrintOemUni3::DownloadCharGlyph), 21},
      {"TTDownloadMethod", SlotOf(&IPrintOemUni3::TTDownloadMethod), 22},
      {"OutputCharStr", SlotOf(&IPrintOemUni3::OutputCharStr), 23},
      {"SendFontCmd", SlotOf(&IPrintOemUni3::SendFontCmd), 24},
      {"TextOutAsBitmap", SlotOf(&IPrintOemUni3::TextOutAsBitmap), 25},
      {"WritePrinter", SlotOf(&IPrintOemUni3::WritePrinter), 26},
      {"DownloadPattern", SlotOf(&IPrintOemUni3::DownloadPattern), 27},
      {"GetPDEVAdjustment", SlotOf(&IPrintOemUni3::GetPDEVAdjustment), 28},
      {"SetBandSize", SlotOf(&IPrintOemUni3::SetBandSize), 29},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.slot) << c.name;
}

// Checks three slots by number; a method inserted before one of them would move it.
TEST(RenderPluginContract, TheDriverHelperKeepsItsSlots) {
  EXPECT_EQ(3u, SlotOf(&IPrintOemDriverUni::DrvGetDriverSetting));
  EXPECT_EQ(4u, SlotOf(&IPrintOemDriverUni::DrvWriteSpoolBuf));
  EXPECT_EQ(7u, SlotOf(&IPrintOemDriverUni::DrvGetStandardVariable));
}

TEST(RenderPluginContract, TheRenderingClassAndItsInterfacesHaveDistinctIds) {
  const IID* ids[] = {&CLSID_OEMRENDER,   &IID_IPrintOemUni,       &IID_IPrintOemUni2,
                      &IID_IPrintOemUni3, &IID_IPrintOemDriverUni, &IID_IPrintOemUI};
  // Starts `j` after `i`, so each pair is compared once and no id with itself: 6 ids make 15
  // pairs.
  for (size_t i = 0; i < std::size(ids); ++i)
    for (size_t j = i + 1; j < std::size(ids); ++j) EXPECT_FALSE(IsEqualGUID(*ids[i], *ids[j])) << i << " " << j;
  // Being distinct does not show that an id is unchanged, so the first field of the class id is
  // also compared with a fixed value.
  EXPECT_EQ(0x6D6ABF26u, CLSID_OEMRENDER.Data1);
}

}  // namespace
