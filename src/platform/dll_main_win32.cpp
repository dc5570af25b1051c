// The entry point of qvx.dll, linked into the DLL alone. The loader calls it
// while it holds its lock, where a thread started never runs and windows or
// the network must not be started: it keeps the module handle and does
// nothing else. Everything the tool needs starts on the first MainDlg call.
#include "platform/win32.h"

namespace {

HINSTANCE libraryModule = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) libraryModule = instance;
    return TRUE;
}
