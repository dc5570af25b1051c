// qvx-twice: a host program that offers the tool from a button, so that the
// user starts it twice in one process. Loads the tool's library from its own
// folder, calls MainDlg, says so on standard output, and calls it again.
//
//   qvx-twice        (in a module folder, as qvx is)
#include <cstdio>

#include "start_tool.h"

int main() {
    for (int call = 1; call <= 2; ++call) {
        const auto result = host::RunTool(QVX_LIBRARY_FILE);
        std::printf("MainDlg call %d returned %d\n", call, result.value_or(-1));
        std::fflush(stdout);
        if (!result) return 2;
    }
    return 0;
}
