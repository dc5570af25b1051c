/*
 * Asks GetAdaptersInfo first for the size of the adapter list, then fills a buffer of that size
 * and copies each non-loopback adapter's address bytes. A failure in either call gives an empty
 * result.
 */
#include <winsock2.h>

#include <iphlpapi.h>

#include "platform/adapters.h"

namespace platform::adapters {

std::vector<std::vector<unsigned char>> HardwareAddresses() {
    std::vector<std::vector<unsigned char>> addresses;
    ULONG size = 0;
    // With a null buffer the call must answer ERROR_BUFFER_OVERFLOW with a size; any other answer
    // ends here with nothing.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return addresses;
    std::vector<unsigned char> buffer(size);
    auto* list = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    if (GetAdaptersInfo(list, &size) != NO_ERROR) return addresses;
    for (const IP_ADAPTER_INFO* adapter = list; adapter != nullptr; adapter = adapter->Next) {
        if (adapter->Type == MIB_IF_TYPE_LOOPBACK) continue;
        // A length larger than the Address array is taken as zero, as on POSIX.
        const UINT length =
            adapter->AddressLength <= sizeof adapter->Address ? adapter->AddressLength : 0;
        addresses.emplace_back(adapter->Address, adapter->Address + length);
    }
    return addresses;
}

}  // namespace platform::adapters
