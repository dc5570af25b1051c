#pragma once

#include <span>
#include <string>

namespace support {

// The hardware addresses of the machine's network adapters (loopback excluded),
// in the system's order, each as "0A-1B-2C-3D-4E-5F", joined by ';'. Empty
// when the system lists no adapter.
std::string GetMacAddressText();

// The first six bytes of `address` as "0A-1B-2C-3D-4E-5F" (upper-case hexadecimal);
// missing bytes count as zero.
std::string FormatMacAddress(std::span<const unsigned char> address);

}  // namespace support
