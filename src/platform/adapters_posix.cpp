/*
 * Walks the getifaddrs list and keeps each AF_PACKET entry that is not flagged loopback, copying
 * its link-layer address bytes. A failed getifaddrs gives an empty result, and the list is freed
 * before returning.
 */
#include "platform/adapters.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform::adapters {

std::vector<std::vector<unsigned char>> HardwareAddresses() {
    std::vector<std::vector<unsigned char>> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
        if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_PACKET) continue;
        if ((item->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
        // A reported length larger than the sll_addr array is taken as zero, giving an empty
        // address instead of reading past the array.
        const size_t length = link->sll_halen <= sizeof link->sll_addr ? link->sll_halen : 0;
        addresses.emplace_back(link->sll_addr, link->sll_addr + length);
    }
    freeifaddrs(list);
    return addresses;
}

}  // namespace platform::adapters
