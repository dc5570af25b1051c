#include "support/device_name.h"

#include "support/ansi_case.h"

namespace support {

// The device names are ASCII letters and digits: neither the first '.' nor a
// blank can be the second byte of a GBK character or part of a UTF-8 one, and
// a name holding any other byte compares equal to none of them.
bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (AnsiEqualsNoCase(base, device)) return true;
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    const std::string_view prefix = base.substr(0, 3);
    return AnsiEqualsNoCase(prefix, "COM") || AnsiEqualsNoCase(prefix, "LPT");
}

}  // namespace support
