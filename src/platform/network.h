#pragma once

// The process-wide start of the network stand-in, once per process before any
// request: the library's load-time initialisation calls it on the thread that
// loads the library, before other threads exist.
namespace platform {

// True when the network library is ready.
bool InitializeNetwork();

}  // namespace platform
