// A change to a plug-in run in a process of its own, to be cut off: after step
// STOP_AFTER it ends at once with exit code 3, as if the process had been
// killed (0 for none); with "power", what no sync made durable is taken back
// first, as a power cut does. Exit code 0 when the change was done, 1 when it
// failed.
//
//   change_child install|delete|recover PLUGINS START NEW_VERSION STOP_AFTER [power]
#include <cstdlib>
#include <string>

#include "change_scenes.h"
#include "platform/files_unsynced.h"
#include "platform/process.h"
#include "support/gbk_text.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::process::ProgramArguments(argc, argv);
    if (arguments.size() != 5 && arguments.size() != 6) return 2;
    const bool powerCut = arguments.size() == 6 && arguments[5] == "power";
    const std::string& scene = arguments[0];
    // Folders come without their final backslash, which would quote the quote.
    const installtest::SceneFolders folders{support::WithTrailingSeparator(arguments[1]),
                                            support::WithTrailingSeparator(arguments[2]),
                                            support::WithTrailingSeparator(arguments[3])};
    const long stopAfter = std::stol(arguments[4]);
    long steps = 0;
    if (powerCut) platform::files::StartRecordingUnsyncedForTesting();
    install::SetChangeStepObserverForTesting([&steps, stopAfter, powerCut] {
        if (++steps != stopAfter) return;
        if (powerCut) platform::files::DropUnsyncedForTesting();
        std::_Exit(3);
    });
    bool done = false;
    if (scene == "install") {
        done = installtest::RunInstallScene(folders);
    } else if (scene == "delete") {
        done = installtest::RunDeleteScene(folders);
    } else if (scene == "recover") {
        done = installtest::RunRecoveryScene(folders);
    } else {
        return 2;
    }
    return done ? 0 : 1;
}
