// The namespaces of PrintTickets and PrintCapabilities that the handlers know.
#pragma once

#include <windows.h>

namespace PrintSchemaNamespaces {
// The platform's published Print Schema framework and keywords namespaces.
constexpr WCHAR Framework[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
constexpr WCHAR Keywords[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
constexpr WCHAR SchemaInstance[] = u"http://www.w3.org/2001/XMLSchema-instance";
constexpr WCHAR Schema[] = u"http://www.w3.org/2001/XMLSchema";
// The driver's own keywords: the plug-in reports it as its default namespace.
constexpr WCHAR Private[] = u"http://schemas.corvane.com/ocel/2006/printschema/keywords";
// The vocabulary of the "bpe" parameters.
constexpr WCHAR Bpe[] = u"http://schemas.corvane.com/ocel/2006/printschema/bpe";
}  // namespace PrintSchemaNamespaces
