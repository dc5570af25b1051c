#pragma once

#include <vector>

// The network adapters of the machine, as the system's adapter list gives them.
namespace platform::adapters {

// The hardware address of every adapter, loopback excluded, in the system's
// order. An address holds as many bytes as the system reports (six for
// Ethernet; none for some virtual adapters).
std::vector<std::vector<unsigned char>> HardwareAddresses();

}  // namespace platform::adapters
