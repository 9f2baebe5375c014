// Shared set-up of the registry tests: a fresh system root per test and short helpers over the
// Reg* functions.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "standin/CurrentUser.h"
#include "standin/SystemRoot.h"
#include "winerror.h"
#include "winreg.h"

namespace registry_test {

using Bytes = std::vector<BYTE>;

// The bytes of a string with its terminator, as callers hand REG_SZ data to the registry.
inline Bytes StringBytes(std::u16string_view text) {
  const auto* first = reinterpret_cast<const BYTE*>(text.data());
  Bytes bytes(first, first + text.size() * sizeof(char16_t));
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

inline Bytes DwordBytes(DWORD value) {
  return Bytes{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
               static_cast<BYTE>(value >> 24)};
}

// Creates (or opens) a key that the test expects to exist afterwards.
inline HKEY CreateKey(HKEY root, const char16_t* path, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr));
  return key;
}

inline LONG SetValue(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
  return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

struct StoredValue {
  DWORD type = 0;
  Bytes data;
  bool operator==(const StoredValue&) const = default;
};

// The value through the two-call size protocol; nothing when it cannot be read.
inline std::optional<StoredValue> ReadValue(HKEY key, const char16_t* name) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  StoredValue value;
  value.data.resize(size);
  if (RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  value.data.resize(size);
  return value;
}

// The names of the key's sub-keys, in enumeration order.
inline std::vector<std::u16string> SubKeyNames(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD length = 256;
    const LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(ERROR_SUCCESS, status);
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

// Runs `work` in `count` child processes that start together; true when every child succeeded.
inline bool RunInChildren(int count, const std::function<bool(int)>& work) {
  int gate[2];
  if (pipe(gate) != 0) return false;
  std::vector<pid_t> children;
  for (int index = 0; index < count; ++index) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(gate[1]);
      char byte;
      while (read(gate[0], &byte, 1) > 0) {
      }
      _exit(work(index) ? 0 : 1);
    }
    if (pid > 0) children.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);  // opens the gate
  bool succeeded = children.size() == static_cast<size_t>(count);
  for (pid_t child : children) {
    int status = 0;
    succeeded = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && succeeded;
  }
  return succeeded;
}

// Each test runs in a system root of its own, so it starts from an empty registry.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_outerRoot = standin::SystemRoot();
    m_user = standin::CurrentUserName();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    standin::SetSystemRoot(m_outerRoot + "/" + test->test_suite_name() + "." + test->name());
  }
  void TearDown() override {
    standin::SetCurrentUser(m_user);
    standin::SetSystemRoot(m_outerRoot);
  }

 private:
  std::string m_outerRoot;
  std::u16string m_user;
};

}  // namespace registry_test
