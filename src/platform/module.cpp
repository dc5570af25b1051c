#include "platform/module.h"

#include <unistd.h>

#include <climits>
#include <mutex>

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
            if (folder.back() != '/') folder += '/';
            return folder + "qvx";
        }
    }
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

void SetExecutableFolderForTesting(std::string hostFolder) {
    std::lock_guard lock(folderMutex);
    testFolder = std::move(hostFolder);
}

}  // namespace platform
