#pragma once

#include <cstdint>

// A steady millisecond count, as GetTickCount64 gives: it never goes back,
// whatever happens to the wall clock.
namespace platform::ticks {

// Milliseconds since some fixed moment (the system's start).
std::uint64_t Milliseconds();

// Lets the calling thread sleep for `milliseconds`.
void Sleep(std::uint32_t milliseconds);

}  // namespace platform::ticks
