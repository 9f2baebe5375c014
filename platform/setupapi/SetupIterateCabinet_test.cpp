// Walking cabinets made by the build: members chosen, skipped and extracted, and the failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "FailEachCall.h"
#include "PlatformFiles.h"
#include "setupapi.h"
#include "windows.h"

namespace {

constexpr char16_t kFolder[] = u"C:\\cabinets";

// An absent file and an empty one both come back as an empty vector, so a comparison with
// non-empty expected bytes fails for either.
std::vector<BYTE> ReadPlatformFile(const std::u16string& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<BYTE> bytes;
  BYTE chunk[4096];
  DWORD read = 0;
  // A successful read of 0 bytes marks the end of the file; a failed read ends the loop too and
  // keeps what was read so far.
  while (ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read > 0)
    bytes.insert(bytes.end(), chunk, chunk + read);
  CloseHandle(file);
  return bytes;
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a failed
// write the calling test goes on with the failure recorded.
void WritePlatformFile(const std::u16string& path, const std::vector<BYTE>& bytes) {
  ASSERT_TRUE(standin::testing::WritePlatformFile(path, bytes.data(), bytes.size()));
}

std::vector<BYTE> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

// 10000 times 10 digits make 100000 bytes, the size the walk must report for large.bin. A cabinet
// data block holds at most 32768 uncompressed bytes, so this member spans several blocks.
std::vector<BYTE> LargeMember() {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "0123456789";
  return Bytes(text);
}

// Little-endian fields of a hand-made cabinet.
void PutField(std::vector<BYTE>& bytes, uint32_t value, int size) {
  // The lowest byte goes first: 102 in 4 bytes becomes 66 00 00 00, and 0x5021 in 2 bytes becomes
  // 21 50.
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// 102 bytes: a stored folder that claims two data blocks and holds one, which says it continues in
// the next cabinet of the set (uncompressed size 0); two members named "A", 7 and 20 bytes from
// the folder's start. The second is read after the library let go of the cabinet file.
std::vector<BYTE> SplitBlockCabinet() {
  // The offsets written below must agree with the layout: 36 bytes of header and 8 of folder put
  // the first member record at 44; two records of 18 bytes put the data block at 80; its 8-byte
  // header and 14 bytes of data end at 102.
  std::vector<BYTE> bytes = Bytes("MSCF");
  PutField(bytes, 0, 4);
  PutField(bytes, 102, 4);  // cabinet size
  PutField(bytes, 0, 4);
  PutField(bytes, 44, 4);  // first member record
  PutField(bytes, 0, 4);
  PutField(bytes, 0x0103, 2);  // version 1.3
  PutField(bytes, 1, 2);       // folders
  PutField(bytes, 2, 2);       // members
  PutField(bytes, 0, 2);       // flags
  PutField(bytes, 0x1234, 2);  // set id
  PutField(bytes, 0, 2);       // cabinet number
  PutField(bytes, 80, 4);      // folder: first data block
  PutField(bytes, 2, 2);       // data blocks
  PutField(bytes, 0, 2);       // stored
  // Both members start at offset 0 of the folder. The first lies within the 14 bytes that are
  // present, the second reaches 6 bytes past them.
  for (uint32_t length : {7u, 20u}) {
    PutField(bytes, length, 4);
    PutField(bytes, 0, 4);       // offset in the folder
    PutField(bytes, 0, 2);       // folder
    PutField(bytes, 0x5021, 2);  // date
    PutField(bytes, 0, 2);       // time
    PutField(bytes, 0x20, 2);    // attributes
    // The name ends with a zero byte, which makes each record 16 + 2 = 18 bytes long.
    bytes.insert(bytes.end(), {'A', 0});
  }
  PutField(bytes, 0, 4);   // no checksum
  // Must equal the length of the data appended below, ten digits and four letters.
  PutField(bytes, 14, 2);  // stored bytes
  PutField(bytes, 0, 2);   // uncompressed size 0: continued in the next cabinet
  const std::vector<BYTE> data = Bytes("0123456789abcd");
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// The build's cabinet, copied onto drive C:.
std::u16string PlaceCabinet(const std::string& hostName, const std::u16string& name) {
  // The result is ignored because an earlier test may have made the folder already; if it is
  // really absent, the write below fails.
  CreateDirectoryW(kFolder, nullptr);
  const std::vector<BYTE> bytes = ReadHostFile(std::string(OCEL_TEST_CABINETS) + "/" + hostName);
  // ASSERT cannot be used in a function that returns a value, so an unreadable host file is
  // recorded here and the test still runs on.
  EXPECT_FALSE(bytes.empty());
  const std::u16string path = std::u16string(kFolder) + u"\\" + name;
  WritePlatformFile(path, bytes);
  return path;
}

// A callback that extracts the members it is given targets for and records every notification.
struct Walk {
  // The first matching pair wins, and one pair serves every member of that name. A member without
  // a pair is skipped.
  std::vector<std::pair<std::u16string, std::u16string>> targets;  // member (any case) -> target
  // A value other than NO_ERROR stops the walk after the first extracted member and becomes the
  // last error.
  UINT answerToExtracted = NO_ERROR;
  // Takes precedence over answerToExtracted: the member's own error is handed back, so a failed
  // extraction ends the walk instead of only being recorded.
  bool answerWithExtractionError = false;
  bool abortAtFirstMember = false;

  std::vector<UINT> notifications;
  // Each notification overwrites these, so they hold the values of the latest one.
  std::u16string cabinetFolder, cabinetFile, cabinetParam;
  std::vector<std::pair<std::u16string, DWORD>> members;
  // Target and error code of each reported extraction, failed ones included; 0 means success.
  std::vector<std::pair<std::u16string, UINT>> extracted;

  // The API takes a plain function pointer, so the Walk travels as the context and must outlive
  // the call.
  static UINT CALLBACK Callback(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR param2) {
    return static_cast<Walk*>(context)->On(notification, param1, param2);
  }

  // Records first and decides afterwards, so a notification that stops the walk is still listed.
  // Names are copied into strings, and the records do not depend on the pointers passed in.
  UINT On(UINT notification, UINT_PTR param1, UINT_PTR param2) {
    notifications.push_back(notification);
    if (notification == SPFILENOTIFY_CABINETINFO) {
      const auto* info = reinterpret_cast<const CABINET_INFO_W*>(param1);
      cabinetFolder = info->CabinetPath;
      cabinetFile = info->CabinetFile;
      return NO_ERROR;
    }
    if (notification == SPFILENOTIFY_FILEINCABINET) {
      auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
      cabinetParam = reinterpret_cast<const WCHAR*>(param2);
      members.emplace_back(info->NameInCabinet, info->FileSize);
      if (abortAtFirstMember) {
        // Set before answering, because FILEOP_ABORT carries no code of its own and the walk
        // leaves this one as the last error.
        SetLastError(ERROR_CANCELLED);
        return FILEOP_ABORT;
      }
      for (const auto& [member, target] : targets) {
        if (lstrcmpiW(member.c_str(), info->NameInCabinet) == 0) {
          // Copies at most MAX_PATH - 1 characters and the terminator, which is just what
          // FullTargetName can hold.
          lstrcpynW(info->FullTargetName, target.c_str(), MAX_PATH);
          return FILEOP_DOIT;
        }
      }
      return FILEOP_SKIP;
    }
    if (notification == SPFILENOTIFY_FILEEXTRACTED) {
      const auto* paths = reinterpret_cast<const FILEPATHS_W*>(param1);
      extracted.emplace_back(paths->Target, paths->Win32Error);
      return answerWithExtractionError ? paths->Win32Error : answerToExtracted;
    }
    // Other notifications, such as SPFILENOTIFY_NEEDNEWCABINET, are recorded and not objected to.
    return NO_ERROR;
  }
};

// The parameter is the host name of the cabinet to walk.
class SetupCabinetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SetupCabinetTest, ExtractsTheChosenMembersAndSkipsTheOthers) {
  // The first letter tells the two parameters apart: "stored.cab" starts with 's', "zipped.cab"
  // does not.
  const std::u16string name = GetParam()[0] == 's' ? u"stored.cab" : u"zipped.cab";
  const std::u16string cabinet = PlaceCabinet(GetParam(), name);
  const std::u16string dataTarget = std::u16string(kFolder) + u"\\1234.zdf";
  const std::u16string largeTarget = std::u16string(kFolder) + u"\\large.out";
  const std::u16string skippedTarget = std::u16string(kFolder) + u"\\links.zdf";
  // A file left from an earlier run would defeat the absence check at the end of the test.
  DeleteFileW(skippedTarget.c_str());
  Walk walk;
  // DATA.zdf must match the member Data.ZDF regardless of case, and its target bears another name
  // than the member. links.zdf has no pair and is therefore skipped.
  walk.targets = {{u"DATA.zdf", dataTarget}, {u"large.bin", largeTarget}};

  ASSERT_TRUE(SetupIterateCabinetW(cabinet.c_str(), 0, Walk::Callback, &walk)) << GetLastError();

  // Data.ZDF and large.bin each give a FILEINCABINET followed by a FILEEXTRACTED; the skipped
  // links.zdf between them gives only the first of these.
  EXPECT_EQ(walk.notifications,
            (std::vector<UINT>{SPFILENOTIFY_CABINETINFO, SPFILENOTIFY_FILEINCABINET, SPFILENOTIFY_FILEEXTRACTED,
                               SPFILENOTIFY_FILEINCABINET, SPFILENOTIFY_FILEINCABINET, SPFILENOTIFY_FILEEXTRACTED}));
  EXPECT_EQ(walk.cabinetFolder, std::u16string(kFolder) + u"\\");
  EXPECT_EQ(walk.cabinetFile, name);
  EXPECT_EQ(walk.cabinetParam, cabinet);
  EXPECT_EQ(walk.members, (std::vector<std::pair<std::u16string, DWORD>>{
                              {u"Data.ZDF", 12}, {u"links.zdf", 13}, {u"large.bin", 100000}}));
  EXPECT_EQ(walk.extracted, (std::vector<std::pair<std::u16string, UINT>>{{dataTarget, 0}, {largeTarget, 0}}));
  EXPECT_EQ(ReadPlatformFile(dataTarget), Bytes("product data"));
  EXPECT_EQ(ReadPlatformFile(largeTarget), LargeMember());
  EXPECT_EQ(GetFileAttributesW(skippedTarget.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Both cabinets must give the same notifications, members and contents, whether their data is
// compressed or not.
INSTANTIATE_TEST_SUITE_P(StoredAndCompressed, SetupCabinetTest, ::testing::Values("stored.cab", "zipped.cab"));

// Extracts the product data member to one target and passes over the others, allocating nothing
// itself, so that only the walk's own allocations fail.
UINT CALLBACK ExtractData(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
  // NO_ERROR to the other notifications lets the walk continue, even after a failed extraction.
  if (notification != SPFILENOTIFY_FILEINCABINET) return NO_ERROR;
  auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
  if (lstrcmpiW(info->NameInCabinet, u"Data.ZDF") != 0) return FILEOP_SKIP;
  // The context is the target path itself, not a Walk, whose vectors and strings would allocate.
  lstrcpynW(info->FullTargetName, static_cast<const WCHAR*>(context), MAX_PATH);
  return FILEOP_DOIT;
}

// Memory running out anywhere in a walk leaves no file of the cabinet or its members open (the
// file a member was being opened to had stayed open, and the exception crossed the cabinet library).
TEST(SetupCabinet, AWalkShortOfMemoryLeavesNoFileOpen) {
  // The cabinet and the target path are prepared before a fault is armed, so these allocations are
  // not among those made to fail.
  const std::u16string cabinet = PlaceCabinet("zipped.cab", u"zipped.cab");
  const std::u16string target = std::u16string(kFolder) + u"\\1234.zdf";
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    try {
      // Lives only inside the try block, so it is destroyed before the handler runs.
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      // The result is dropped because a walk that fails and one that gets by are both acceptable
      // here.
      static_cast<void>(SetupIterateCabinetW(cabinet.c_str(), 0, ExtractData, const_cast<WCHAR*>(target.c_str())));
    } catch (const std::bad_alloc&) {
      // Out of memory may also leave as the exception, before or after the walk.
    }
  });
}

TEST(SetupCabinet, MissingOrBrokenCabinetFails) {
  Walk walk;
  CreateDirectoryW(kFolder, nullptr);
  // Clears the thread's error, so the code checked below must come from this call.
  SetLastError(0);
  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cabinets\\none.cab", 0, Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(walk.notifications.empty());

  const std::u16string text = std::u16string(kFolder) + u"\\text.cab";
  // The text lacks the MSCF signature. The same Walk is used again, so the empty list below covers
  // both calls: a file that cannot be opened as a cabinet is never announced.
  WritePlatformFile(text, Bytes("this is no cabinet, only a few words of text"));
  EXPECT_FALSE(SetupIterateCabinetW(text.c_str(), 0, Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(walk.notifications.empty());
}

TEST(SetupCabinet, TruncatedCabinetDoesNotExtract) {
  const std::u16string whole = PlaceCabinet("zipped.cab", u"whole.cab");
  std::vector<BYTE> bytes = ReadPlatformFile(whole);
  // Cuts off the end only: the header in front still gives the size of the whole cabinet.
  bytes.resize(bytes.size() / 2);
  const std::u16string truncated = std::u16string(kFolder) + u"\\truncated.cab";
  WritePlatformFile(truncated, bytes);
  const std::u16string target = std::u16string(kFolder) + u"\\truncated.out";
  Walk walk;
  walk.targets = {{u"large.bin", target}};
  // Should the walk get as far as extracting large.bin, handing its error back makes the whole
  // call fail; NO_ERROR would let the walk go on.
  walk.answerWithExtractionError = true;
  EXPECT_FALSE(SetupIterateCabinetW(truncated.c_str(), 0, Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // A failed extraction must not leave a partial target behind.
  EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SetupCabinet, MembersOfAFolderContinuedInAMissingCabinetFail) {
  CreateDirectoryW(kFolder, nullptr);
  const std::vector<BYTE> bytes = SplitBlockCabinet();
  // Guards the hand-made layout: the header itself states 102 bytes.
  ASSERT_EQ(bytes.size(), 102u);
  const std::u16string cabinet = std::u16string(kFolder) + u"\\split.cab";
  WritePlatformFile(cabinet, bytes);
  const std::u16string target = std::u16string(kFolder) + u"\\a.out";
  Walk walk;
  // Both members are named "A", so this one pair sends both to the same target.
  walk.targets = {{u"A", target}};
  // The walk succeeds although both extractions fail: the callback answers NO_ERROR, so the errors
  // show only in the notifications.
  ASSERT_TRUE(SetupIterateCabinetW(cabinet.c_str(), 0, Walk::Callback, &walk));
  EXPECT_EQ(walk.members, (std::vector<std::pair<std::u16string, DWORD>>{{u"A", 7}, {u"A", 20}}));
  EXPECT_EQ(walk.extracted,
            (std::vector<std::pair<std::u16string, UINT>>{{target, ERROR_INVALID_DATA}, {target, ERROR_INVALID_DATA}}));
  // Even the 7-byte member, whose bytes are present in the block, must not leave a file.
  EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SetupCabinet, CallbackStopsTheWalk) {
  const std::u16string cabinet = PlaceCabinet("stored.cab", u"stop.cab");
  Walk aborting;
  aborting.abortAtFirstMember = true;
  EXPECT_FALSE(SetupIterateCabinetW(cabinet.c_str(), 0, Walk::Callback, &aborting));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
  // The abort at the first member keeps the second from being offered.
  EXPECT_EQ(aborting.members.size(), 1u);

  Walk refusing;
  refusing.targets = {{u"data.zdf", std::u16string(kFolder) + u"\\refused.zdf"}};
  // Data.ZDF is extracted first and this answer then ends the walk, so links.zdf is never offered
  // and one member is recorded.
  refusing.answerToExtracted = ERROR_DISK_FULL;
  EXPECT_FALSE(SetupIterateCabinetW(cabinet.c_str(), 0, Walk::Callback, &refusing));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(refusing.members.size(), 1u);
}

TEST(SetupCabinet, TargetThatCannotBeWrittenIsReportedAndTheWalkGoesOn) {
  const std::u16string cabinet = PlaceCabinet("stored.cab", u"target.cab");
  // The folder does not exist, so the target cannot be created there.
  const std::u16string nowhere = u"C:\\no such folder\\data.zdf";
  Walk walk;
  walk.targets = {{u"data.zdf", nowhere}, {u"links.zdf", std::u16string(kFolder) + u"\\links.out"}};
  ASSERT_TRUE(SetupIterateCabinetW(cabinet.c_str(), 0, Walk::Callback, &walk));
  // Stops the test before the indexing below if a report is absent.
  ASSERT_EQ(walk.extracted.size(), 2u);
  // Only failure is required; the exact code is left open.
  EXPECT_NE(walk.extracted[0].second, 0u);
  EXPECT_EQ(walk.extracted[1].second, 0u);
  EXPECT_EQ(ReadPlatformFile(std::u16string(kFolder) + u"\\links.out"), Bytes("service links"));
}

TEST(SetupCabinet, ArgumentsAreChecked) {
  Walk walk;
  // Each call has exactly one bad argument. No test here writes x.cab, so expecting
  // ERROR_INVALID_PARAMETER also shows that arguments are checked before the file is looked for.
  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cabinets\\x.cab", 1, Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetupIterateCabinetW(nullptr, 0, Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cabinets\\x.cab", 0, nullptr, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
