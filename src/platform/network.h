#pragma once

// The process-wide start of the network stand-in, once per process before any
// request: the library calls it on the first MainDlg call, on the thread that
// runs the windows, before other threads of the tool exist.
namespace platform {

// True when the network library is ready.
bool InitializeNetwork();

}  // namespace platform
