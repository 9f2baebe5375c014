// The resolutions the page-resolution handlers write, by option index, and the properties that
// describe one resolution.
#pragma once

#include <windows.h>

#include "uiplugin/printschema/CPSHandler.h"

namespace PageResolutionProperties {
constexpr DWORD OptionCount = 5;
constexpr const char16_t* PrivateOptionNames[OptionCount] = {u"QX_300", u"QX_600", u"QX_1200", u"QX_150", u"QX_75"};
constexpr LONG Resolutions[OptionCount] = {300, 600, 1200, 150, 75};
// By quality index (0 to 3) in tickets, by option index in capabilities.
constexpr const char16_t* QualityNames[OptionCount] = {u"Draft", u"Normal", u"High", u"Other", u"Other"};
constexpr DWORD QualityCount = 4;

// ResolutionX and ResolutionY (integers) and QualitativeResolution (a keyword QName), each appended
// to the option when created; the result is that of the last creation.
[[nodiscard]] HRESULT Append(CPSHandler& handler, IXMLDOMElement* option, LONG resolution, const char16_t* qualityName);

}  // namespace PageResolutionProperties
