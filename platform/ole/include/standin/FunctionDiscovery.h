// Test and tool control of the stand-in's Function Discovery: the PnP-X devices it reports.
// Kept in the registry of the system root, so another process of the same root sees them. Not a
// platform API.
#pragma once

#include <string>
#include <vector>

#include "propidl.h"

namespace standin {

// The property of a PnP-X printer that names the WSD port the spooler made for it (a text).
inline constexpr PROPERTYKEY kFunctionDiscoveryPortNameKey = {
    {0xF01FAC5D, 0xE5F6, 0x485F, {0xA8, 0xC6, 0x27, 0x44, 0x64, 0x25, 0x99, 0x8C}}, 2};

// Adds or replaces the device behind a WSD port with its addresses: none (the device reports no
// address), one (reported as a text) or several (a vector of texts). False when the registry
// cannot be written or the port name is empty.
bool SetFunctionDiscoveryDevice(const std::u16string& portName, const std::vector<std::u16string>& ipAddresses);
bool RemoveFunctionDiscoveryDevice(const std::u16string& portName);
// The addresses of the device behind a port; false when there is none.
bool FindFunctionDiscoveryDevice(const std::u16string& portName, std::vector<std::u16string>& ipAddresses);

}  // namespace standin
