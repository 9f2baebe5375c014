// Any bytes as a PrintTicket on its way into a devmode: the first byte chooses whether the rest is
// the whole document or the text of the private devmode parameter of a usual ticket. The private
// area is exactly one block on the heap; it is written only by a successful conversion, and then
// holds a block of ours with a right checksum, or it keeps every byte it had.
#include <objbase.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "TemporaryRoot.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/VOZException.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "msxml6.h"
#include "uiplugin/printschema/CZoruPTPCAccess.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

namespace {

std::u16string TicketWithValue(const std::u16string& value) {
  using namespace PrintSchemaNamespaces;
  return u"<psf:PrintTicket xmlns:psf=\"" + std::u16string(Framework) + u"\" xmlns:psk=\"" + Keywords +
         u"\" xmlns:xsi=\"" + SchemaInstance + u"\" xmlns:xsd=\"" + Schema + u"\" xmlns:ns0000=\"" + Private +
         u"\" version=\"1\"><psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\">"
         u"<psf:Value xsi:type=\"xsd:string\">" +
         value + u"</psf:Value></psf:ParameterInit></psf:PrintTicket>";
}

// Bytes as characters, each byte one character, with the markup characters of a text escaped.
std::u16string EscapedText(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t at = 0; at < size; ++at) {
    const char16_t character = data[at];
    if (character == u'<') {
      text += u"&lt;";
    } else if (character == u'&') {
      text += u"&amp;";
    } else if (character >= 0x20 || character == u'\t' || character == u'\n') {
      text += character;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  standin::testing::UseTemporaryRootForProcess();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::u16string xml =
      (data[0] & 1) != 0 ? TicketWithValue(EscapedText(data + 1, size - 1)) : std::u16string(data + 1, data + size);
  OwnedInterface<IXMLDOMDocument2> document;
  if (CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                       reinterpret_cast<void**>(document.put())) != S_OK) {
    abort();
  }
  OwnedBstr text = MakeBstr(xml);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (document.get()->loadXML(text.get(), &loaded) != S_OK || loaded != VARIANT_TRUE) return 0;

  auto block = std::make_unique<_TPrivateDm>();
  std::memset(static_cast<void*>(block.get()), 0xA5, sizeof(*block));
  const auto before = std::make_unique<_TPrivateDm>(*block);
  CZoruPTPCAccess access;
  HRESULT result = E_FAIL;
  try {
    result = access.ConvertPrintTicketToDevMode(document.get(), 220, nullptr, sizeof(_TPrivateDm), block.get());
  } catch (const VOZException&) {
    result = E_FAIL;
  }
  const bool unchanged = std::memcmp(block.get(), before.get(), sizeof(*block)) == 0;
  if (result == S_OK) {
    if (block->dwSize != PRIVATEDM_SIZE || block->dwSignature != PRIVATEDM_SIGNATURE ||
        !IsPrivateDmChecksumValid(block.get())) {
      abort();
    }
  } else if (!unchanged) {
    abort();
  }
  return 0;
}
