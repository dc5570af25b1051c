/*
 * Maps the tick count and the sleep straight onto GetTickCount64 and the system Sleep.
 */
#include "platform/ticks.h"
#include "platform/win32.h"

namespace platform::ticks {

std::uint64_t Milliseconds() { return GetTickCount64(); }

// The :: prefix calls the Win32 Sleep, not this function.
void Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace platform::ticks
