// qvx.exe: the launcher users start on Windows, a program without a console
// window. Loads qvx.dll from its own folder (the module folder: config\,
// temp\, WinRAR.exe), calls MainDlg and exits with its answer; when the DLL or
// its MainDlg is missing it says so in a message box and exits with 2.
#include "start_tool.h"

int main() {
    constexpr int kNotStarted = 2;
    return host::RunTool("qvx.dll").value_or(kNotStarted);
}
