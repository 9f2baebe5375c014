/*
 * Checks the ownership rules of OwnedHandle. The typed tests run once for a registry key and once
 * for a file; each kind supplies Open, which fills an owner, and Answers, which queries a raw
 * handle to see whether it is still open. A test keeps a plain copy of the handle value, lets the
 * owner act and then asks Answers. The remaining tests cover typed access to a local block and the
 * empty values of a file handle.
 */
#include "common/ownership/OwnedHandle.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winreg.h>

#include <type_traits>

#include "common/ownership/FileHandle.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/ModuleHandle.h"
#include "common/ownership/PrinterHandle.h"
#include "common/ownership/RegistryKey.h"

namespace {

// Two owners of one handle would close it twice, so copying must not compile, while moving must
// not throw.
static_assert(!std::is_copy_constructible_v<LocalBlock> && !std::is_copy_assignable_v<LocalBlock>);
static_assert(!std::is_copy_constructible_v<RegistryKey> && std::is_nothrow_move_constructible_v<RegistryKey>);
static_assert(!std::is_copy_constructible_v<ModuleHandle> && std::is_nothrow_move_assignable_v<ModuleHandle>);
static_assert(!std::is_copy_constructible_v<PrinterHandle> && std::is_nothrow_move_assignable_v<PrinterHandle>);
static_assert(!std::is_copy_constructible_v<FileHandle> && std::is_nothrow_move_assignable_v<FileHandle>);

// The kinds whose closing a test can see: a closed handle no longer answers a query.
struct RegistryKeyKind {
  using Owner = RegistryKey;
  // Fills the owner through put(), the way for calls that return a handle through a pointer; the
  // file kind below uses reset() instead.
  static void Open(Owner& owner) {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\OwnershipTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              owner.put(), nullptr),
              ERROR_SUCCESS);
  }
  static bool Answers(HKEY key) {
    DWORD subKeys = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
  }
};

struct FileHandleKind {
  using Owner = FileHandle;
  static void Open(Owner& owner) {
    // Share mode 0 refuses a second open while this handle lives, so a test that left it open
    // would make the next Open fail.
    owner.reset(CreateFileW(u"C:\\ownership-test.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(owner);
  }
  // Nothing here writes to the file, so its size stays far from the value that signals failure.
  static bool Answers(HANDLE file) { return GetFileSize(file, nullptr) != INVALID_FILE_SIZE; }
};

template <typename Kind>
class OwnedHandleTest : public ::testing::Test {};
using Kinds = ::testing::Types<RegistryKeyKind, FileHandleKind>;
TYPED_TEST_SUITE(OwnedHandleTest, Kinds);

TYPED_TEST(OwnedHandleTest, ClosesWhenTheOwnerGoes) {
  // Only a copy of the value: it outlives the owner and closes nothing itself.
  typename TypeParam::Owner::Handle raw{};
  {
    typename TypeParam::Owner owner;
    EXPECT_FALSE(owner);
    TypeParam::Open(owner);
    raw = owner.get();
    EXPECT_TRUE(TypeParam::Answers(raw));
  }
  EXPECT_FALSE(TypeParam::Answers(raw));
}

TYPED_TEST(OwnedHandleTest, ResetClosesTheOldHandle) {
  typename TypeParam::Owner owner;
  TypeParam::Open(owner);
  const auto raw = owner.get();
  owner.reset();
  EXPECT_FALSE(owner);
  EXPECT_FALSE(TypeParam::Answers(raw));
}

TYPED_TEST(OwnedHandleTest, MovingHandsTheHandleOverOnce) {
  typename TypeParam::Owner first;
  TypeParam::Open(first);
  const auto raw = first.get();
  // Moving goes through release(), which leaves the source at its empty value, so its destructor
  // has nothing to close.
  typename TypeParam::Owner second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), raw);
  typename TypeParam::Owner third;
  third = std::move(second);
  EXPECT_FALSE(second);
  EXPECT_EQ(third.get(), raw);
  EXPECT_TRUE(TypeParam::Answers(raw));
}

TYPED_TEST(OwnedHandleTest, ReleaseGivesTheHandleUpOpen) {
  typename TypeParam::Owner owner;
  TypeParam::Open(owner);
  const auto raw = owner.release();
  EXPECT_FALSE(owner);
  EXPECT_TRUE(TypeParam::Answers(raw));
  typename TypeParam::Owner again(raw);  // closes it now
}

TEST(LocalBlockTest, HoldsTheBlockAsItsType) {
  LocalBlock block(LocalAlloc(LPTR, sizeof(DWORD)));
  ASSERT_TRUE(block);
  *BlockAs<DWORD>(block) = 13;
  LocalBlock moved(std::move(block));
  EXPECT_FALSE(block);
  EXPECT_EQ(*BlockAs<DWORD>(moved), 13u);
}

TEST(FileHandleTest, EmptyIsWhatAFailedCreateFileReturns) {
  FileHandle file;
  EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
  file.reset(CreateFileW(u"C:\\missing\\folder\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(file);
  file.reset(nullptr);  // a failed CreateProcess or CreateEvent: nothing to close
  EXPECT_FALSE(file);
}

}  // namespace
