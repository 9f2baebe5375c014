// The process's access token and the account behind a SID. The stand-in knows one account, the
// current user, whose SID it makes from the user's text SID; the account is local to this
// machine, so its domain is the computer name.
#include <cstring>
#include <string>
#include <vector>

#include "HandleTable.h"
#include "LastErrorFailure.h"
#include "standin/CurrentUser.h"
#include "winbase.h"

namespace {

using standin::kernel::FailWith;
using standin::kernel::HandleTable;
using standin::kernel::KernelObject;

constexpr BYTE kSidRevision = 1;
constexpr size_t kSidHeader = 8;  // revision, count, 6-byte authority
constexpr size_t kMaxSubAuthorities = 15;

// The binary form of a text SID "S-1-<authority>-<sub>-<sub>...".
std::vector<BYTE> SidBytes(const std::u16string& text) {
  std::vector<unsigned long long> numbers;
  if (text.size() < 2 || text[0] != u'S' || text[1] != u'-') return {};
  unsigned long long value = 0;
  bool digits = false;
  for (size_t i = 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'-') {
      if (!digits) return {};
      numbers.push_back(value);
      value = 0;
      digits = false;
    } else if (text[i] >= u'0' && text[i] <= u'9' && value < 0xFFFFFFFFFFFFull) {
      value = value * 10 + (text[i] - u'0');
      digits = true;
    } else {
      return {};
    }
  }
  if (numbers.size() < 2 || numbers[0] != kSidRevision || numbers.size() - 2 > kMaxSubAuthorities) return {};
  std::vector<BYTE> sid(kSidHeader + 4 * (numbers.size() - 2));
  sid[0] = kSidRevision;
  sid[1] = static_cast<BYTE>(numbers.size() - 2);
  for (int b = 0; b < 6; ++b) sid[2 + b] = static_cast<BYTE>(numbers[1] >> (8 * (5 - b)));
  for (size_t k = 2; k < numbers.size(); ++k) {
    const DWORD sub = static_cast<DWORD>(numbers[k]);
    std::memcpy(sid.data() + kSidHeader + 4 * (k - 2), &sub, sizeof(sub));
  }
  return sid;
}

// Length of a well-formed SID at sid, 0 when the header is not one.
size_t SidLength(const BYTE* sid) {
  if (sid[0] != kSidRevision || sid[1] > kMaxSubAuthorities) return 0;
  return kSidHeader + 4 * static_cast<size_t>(sid[1]);
}

class AccessToken : public KernelObject {
 public:
  explicit AccessToken(std::vector<BYTE> userSid) : m_userSid(std::move(userSid)) {}
  const std::vector<BYTE>& UserSid() const { return m_userSid; }

 private:
  std::vector<BYTE> m_userSid;
};

// Whether text and its terminator fit a buffer of chars characters.
bool Fits(const std::u16string& text, LPCWSTR out, DWORD chars) { return out && chars > text.size(); }

void PutText(const std::u16string& text, LPWSTR out, LPDWORD chars) {
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  *chars = static_cast<DWORD>(text.size());
}

// The domain of the local accounts: the computer's name.
std::u16string LocalAccountDomain() {
  WCHAR name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD chars = MAX_COMPUTERNAME_LENGTH + 1;
  return GetComputerNameW(name, &chars) ? std::u16string(name) : std::u16string();
}

}  // namespace

extern "C" {

BOOL WINAPI OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
  if (!TokenHandle) return FailWith(ERROR_INVALID_PARAMETER);
  *TokenHandle = nullptr;
  // Only this process's token is known.
  if (ProcessHandle != standin::kernel::CurrentProcessPseudoHandle()) return FailWith(ERROR_INVALID_HANDLE);
  std::vector<BYTE> sid = SidBytes(standin::CurrentUserSid());
  if (sid.empty()) return FailWith(ERROR_NONE_MAPPED);
  *TokenHandle = HandleTable::Add(std::make_shared<AccessToken>(std::move(sid)));
  return TRUE;
}

BOOL WINAPI GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass,
                                LPVOID TokenInformation, DWORD TokenInformationLength, PDWORD ReturnLength) {
  std::shared_ptr<AccessToken> token = HandleTable::Get<AccessToken>(TokenHandle);
  if (!token) return FailWith(ERROR_INVALID_HANDLE);
  if (!ReturnLength) return FailWith(ERROR_INVALID_PARAMETER);
  if (TokenInformationClass != TokenUser) return FailWith(ERROR_INVALID_PARAMETER);
  // The record, then the SID it points to.
  const DWORD needed = static_cast<DWORD>(sizeof(TOKEN_USER) + token->UserSid().size());
  *ReturnLength = needed;
  if (!TokenInformation || TokenInformationLength < needed) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  auto* user = static_cast<TOKEN_USER*>(TokenInformation);
  BYTE* sid = static_cast<BYTE*>(TokenInformation) + sizeof(TOKEN_USER);
  std::memcpy(sid, token->UserSid().data(), token->UserSid().size());
  user->User.Sid = sid;
  user->User.Attributes = 0;
  return TRUE;
}

BOOL WINAPI LookupAccountSidW(LPCWSTR lpSystemName, PSID Sid, LPWSTR Name, LPDWORD cchName, LPWSTR ReferencedDomainName,
                              LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (!Sid || !cchName || !cchReferencedDomainName || !peUse) return FailWith(ERROR_INVALID_PARAMETER);
  const auto* sid = static_cast<const BYTE*>(Sid);
  const size_t length = SidLength(sid);
  const std::vector<BYTE> user = SidBytes(standin::CurrentUserSid());
  if (length == 0) return FailWith(ERROR_INVALID_PARAMETER);
  if (length != user.size() || std::memcmp(sid, user.data(), length) != 0) return FailWith(ERROR_NONE_MAPPED);
  const std::u16string name = standin::CurrentUserName();
  const std::u16string domain = LocalAccountDomain();
  // Both buffers or neither: a short one gets both sizes back, terminators counted.
  if (!Fits(name, Name, *cchName) || !Fits(domain, ReferencedDomainName, *cchReferencedDomainName)) {
    *cchName = static_cast<DWORD>(name.size() + 1);
    *cchReferencedDomainName = static_cast<DWORD>(domain.size() + 1);
    return FailWith(ERROR_INSUFFICIENT_BUFFER);
  }
  PutText(name, Name, cchName);
  PutText(domain, ReferencedDomainName, cchReferencedDomainName);
  *peUse = SidTypeUser;
  return TRUE;
}

}  // extern "C"
