// qvx: the host program on Linux. Loads libqvx.so from its own folder, calls
// MainDlg and exits. Its folder is the tool's module folder (config\, temp\,
// WinRAR.exe).
#include "start_tool.h"

int main() {
    // The library stays loaded until the process ends: its windows' resources
    // belong to the process.
    return host::RunTool("libqvx.so") ? 0 : 1;
}
