#include "support/device_name.h"

#include <array>

#include "support/ansi_case.h"

namespace support {
namespace {

// The port number of COMn and LPTn: a digit, or one of the superscript digits
// ¹ ² ³ (written in UTF-8; GBK has no code for them).
bool IsPortNumber(std::string_view digit) {
    if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
    for (const std::string_view superscript : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
        if (digit == superscript) return true;
    return false;
}

bool IsPortName(std::string_view base) {
    if (base.size() < 4) return false;
    const std::string_view prefix = base.substr(0, 3);
    return (AnsiEqualsNoCase(prefix, "COM") || AnsiEqualsNoCase(prefix, "LPT")) &&
           IsPortNumber(base.substr(3));
}

}  // namespace

// The device names are ASCII (but for the superscript digits, which are bytes
// of UTF-8 only): neither the first '.' nor a blank can be the second byte of
// a GBK character or part of a UTF-8 one, and a name holding any other byte
// compares equal to none of them.
bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    constexpr std::array<std::string_view, 6> kNamedDevices = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view device : kNamedDevices)
        if (AnsiEqualsNoCase(base, device)) return true;
    return IsPortName(base);
}

}  // namespace support
