/*
 * Checks that platform::adapters::HardwareAddresses returns the machine's non-loopback network
 * links in interface-index order. It does this by comparing the result with what Linux sysfs
 * reports. AddressesFromSysfs reads each link's flags, ifindex and address files under
 * /sys/class/net. ColonForm turns the returned byte vectors into the same lowercase
 * colon-separated text sysfs uses, so the two lists compare as plain strings.
 */
#include "platform/adapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// "aa:bb:..." of every non-loopback link in /sys/class/net, by interface index.
std::vector<std::string> AddressesFromSysfs() {
    constexpr unsigned long kLoopbackFlag = 0x8;
    std::vector<std::pair<int, std::string>> links;
    for (const auto& link : std::filesystem::directory_iterator("/sys/class/net")) {
        // The flags file holds the interface flags in hexadecimal, hence base 16. Links with the
        // loopback bit set are skipped.
        const unsigned long flags = std::stoul(ReadLine(link.path() / "flags"), nullptr, 16);
        if (flags & kLoopbackFlag) continue;
        links.emplace_back(std::stoi(ReadLine(link.path() / "ifindex")),
                           ReadLine(link.path() / "address"));
    }
    // Pairs sort by ifindex first, which gives the index order the adapter list is expected to
    // keep.
    std::sort(links.begin(), links.end());
    std::vector<std::string> addresses;
    for (const auto& link : links) addresses.push_back(link.second);
    return addresses;
}

std::string ColonForm(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (unsigned char b : bytes) {
        char part[4];
        // A colon goes before every byte but the first, and part fits at most ':' plus two hex
        // digits and the terminator; for example {0x0a, 0xff} becomes "0a:ff".
        std::snprintf(part, sizeof part, "%s%02x", text.empty() ? "" : ":", b);
        text += part;
    }
    return text;
}

TEST(Adapters, AreTheSystemsLinksWithoutLoopbackInIndexOrder) {
    std::vector<std::string> actual;
    for (const auto& address : platform::adapters::HardwareAddresses()) {
        actual.push_back(ColonForm(address));
    }
    EXPECT_EQ(actual, AddressesFromSysfs());
}

}  // namespace
