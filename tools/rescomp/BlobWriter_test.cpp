#include "tools/rescomp/BlobWriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tools/rescomp/StringTableBuilder.h"

namespace rescomp {
namespace {

TEST(BlobWriterTest, LaysOutHeaderEntriesNamesAndData) {
  ResourceSet set;
  // Added out of order: the blob keeps the directory order (names first, then numbers).
  set.Add(Resource{ResourceId::Number(10), ResourceId::Number(2), 1033, {0xAA, 0xBB, 0xCC}});
  set.Add(Resource{ResourceId::Name(u"Raw"), ResourceId::Number(1), 1031, {0x01}});

  const std::vector<uint8_t> expected = {
      // header: magic, total size 80, 2 entries, reserved
      'O', 'C', 'E', 'L', 'R', 'S', 'C', '1', 80, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      // entry 0: type named at 64 ("RAW"), name 1, language 1031, data at 72, 1 byte
      64, 0, 0, 0x80, 1, 0, 0, 0, 0x07, 0x04, 0, 0, 72, 0, 0, 0, 1, 0, 0, 0,
      // entry 1: type 10, name 2, language 1033, data at 76, 3 bytes
      10, 0, 0, 0, 2, 0, 0, 0, 0x09, 0x04, 0, 0, 76, 0, 0, 0, 3, 0, 0, 0,
      // names: counted "RAW" (upper case)
      3, 0, 'R', 0, 'A', 0, 'W', 0,
      // data, each 4-byte aligned; 80 bytes need no padding to 8
      0x01, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0};
  EXPECT_EQ(BlobWriter::Build(set), expected);
}

TEST(BlobWriterTest, StringBlocksHoldSixteenCountedEntries) {
  StringTableBuilder strings;
  ASSERT_TRUE(strings.Add(1033, 1, u"Hi"));
  ASSERT_TRUE(strings.Add(1033, 17, u"X"));
  ASSERT_FALSE(strings.Add(1033, 1, u"again"));
  ResourceSet set;
  strings.EmitInto(set);
  const std::vector<Resource> blocks = set.Sorted();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].name, ResourceId::Number(1));
  std::vector<uint8_t> first(2 * 16 + 4, 0);  // 16 lengths plus "Hi"
  first[2] = 2;
  first[4] = 'H';
  first[6] = 'i';
  EXPECT_EQ(blocks[0].data, first);
  EXPECT_EQ(blocks[1].name, ResourceId::Number(2));
  EXPECT_EQ(blocks[1].data.size(), 2u * 16 + 2);
}

TEST(BlobWriterTest, SourcePlacesTheBlobInTheResourceSection) {
  std::ostringstream source;
  BlobWriter::WriteSource(source, {0x4F, 0x00, 0xFF}, "app.rsc");
  EXPECT_NE(source.str().find("__attribute__((section(\".ocelrsrc\"), used)) OCEL_RESOURCE_BLOB_UNPADDED\n"),
            std::string::npos);
  // Without a sanitizer's red zone, which the section's scan would read.
  EXPECT_NE(source.str().find(
                "#if defined(__clang__)\n#define OCEL_RESOURCE_BLOB_UNPADDED "
                "__attribute__((no_sanitize(\"address\")))\n#else\n#define OCEL_RESOURCE_BLOB_UNPADDED\n#endif\n"),
            std::string::npos);
  EXPECT_NE(source.str().find("kModuleResources[3] = {\n    0x4f, 0x00, 0xff,\n};"), std::string::npos);
}

}  // namespace
}  // namespace rescomp
