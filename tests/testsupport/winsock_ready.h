#pragma once

namespace testsupport {

// Starts Windows Sockets once per process; false when it cannot be used.
bool WinsockReady();

}  // namespace testsupport
