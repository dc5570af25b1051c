/*
 * Returns the executable's host path from the system, or a fixed file name inside a folder that a
 * test has set; a mutex guards that folder.
 */
#include "platform/module.h"

#include <mutex>

#include "platform/native.h"

namespace platform {
namespace {

std::mutex folderMutex;
std::string testFolder;

}  // namespace

std::string ExecutableHostPath() {
    {
        std::lock_guard lock(folderMutex);
        if (!testFolder.empty()) {
            std::string folder = testFolder;
            // Both "tmp" and "tmp/" give "tmp/qvx".
            if (folder.back() != '/' && folder.back() != '\\') folder += '/';
            return folder + "qvx";
        }
    }
    return native::ExecutablePath();
}

void SetExecutableFolderForTesting(std::string hostFolder) {
    std::lock_guard lock(folderMutex);
    testFolder = std::move(hostFolder);
}

}  // namespace platform
