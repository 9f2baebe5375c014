// The auto-rotate feature's fixed description.
#include "uiplugin/printschema/CPrintingOrientationSchemaData.h"

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/ZLog.h"

namespace {

void Fill(SchemaNamePair& entry, const char16_t* name, const char16_t* displayName, DWORD identity) {
  entry.Name = MakeBstr(name);
  entry.Present = 1;
  entry.StringId = 0;
  entry.DisplayName = displayName ? MakeBstr(displayName) : OwnedBstr();
  entry.Filled = 1;
  entry.IdentityOption = identity;
  // A null displayName is a valid request for no display name; only a string that was asked for
  // and not allocated counts as a failure. The throw is meant for the CaughtAs call in Init, which
  // is given E_FAIL.
  if (!entry.Name || (displayName && !entry.DisplayName)) throw std::bad_alloc();
}

}  // namespace

CPrintingOrientationSchemaData::~CPrintingOrientationSchemaData() {
  FreeSchemaNamePair(m_options[0]);
  FreeSchemaNamePair(m_options[1]);
  FreeSchemaNamePair(m_feature);
}

HRESULT CPrintingOrientationSchemaData::Init(const std::u16string& privatePrefix) {
  if (privatePrefix.empty()) return E_FAIL;
  return CaughtAs(u"CPrintingOrientationSchemaData::Init", __LINE__, LogLevel::Exception, u"General Exception caught",
                  E_FAIL, [&]() -> HRESULT {
                    Fill(m_feature, (privatePrefix + u"PageAllowAutorotate").c_str(), u"PrintingOrientation", 0);
                    // The identity equals the option's index: Off 0, On 1. If a later Fill throws,
                    // the entries already filled stay until the destructor passes them to
                    // FreeSchemaNamePair.
                    Fill(m_options[0], u"Off", nullptr, 0);
                    Fill(m_options[1], u"On", nullptr, 1);
                    return S_OK;
                  });
}
