// The texts of a version resource by index, as the rendering plug-in reads them.
#include <iterator>

#include "common/identity/CZoruCommonAPIs.h"

namespace {

constexpr LPCWSTR kAppInfoKeys[] = {u"FileDescription", u"Comments",       u"InternalName",     u"ProductName",
                                    u"CompanyName",     u"LegalCopyright", u"ProductVersion",   u"LegalTrademarks",
                                    u"PrivateBuild",    u"FileVersion",    u"OriginalFilename", u"SpecialBuild"};

}  // namespace

LPCWSTR CZoruCommonAPIs::GetAppInfoKeyName(DWORD index) {
  return index < std::size(kAppInfoKeys) ? kAppInfoKeys[index] : u"WrongAppInfo";
}

BOOL CZoruCommonAPIs::GetAppInfo(LPCWSTR fileName, LPWSTR info, DWORD index) {
  return GetAppInfo(fileName, info, GetAppInfoKeyName(index));
}
