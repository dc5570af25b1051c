#include "support/mac_address.h"

#include <cstdio>

#include "platform/adapters.h"

namespace support {

std::string GetMacAddressText() {
    std::string text;
    for (const std::vector<unsigned char>& address : platform::adapters::HardwareAddresses()) {
        if (!text.empty()) text += ';';
        text += FormatMacAddress(address);
    }
    return text;
}

std::string FormatMacAddress(std::span<const unsigned char> address) {
    unsigned bytes[6] = {};
    for (size_t i = 0; i < 6 && i < address.size(); ++i) bytes[i] = address[i];
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2],
                  bytes[3], bytes[4], bytes[5]);
    return text;
}

}  // namespace support
