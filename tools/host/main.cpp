// qvx: the host program. Loads libqvx.so from its own folder, calls MainDlg and
// exits. Its folder is the tool's module folder (config\, temp\, WinRAR.exe).
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string folder(path, static_cast<size_t>(length));
    return folder.substr(0, folder.rfind('/'));
}

}  // namespace

int main() {
    const std::string library = OwnFolder() + "/libqvx.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "qvx: cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    using MainDlgFunction = int (*)();
    auto mainDlg = reinterpret_cast<MainDlgFunction>(dlsym(handle, "MainDlg"));
    if (!mainDlg) {
        std::fprintf(stderr, "qvx: %s has no MainDlg\n", library.c_str());
        return 1;
    }
    mainDlg();
    // The library stays loaded until the process ends: its windows' resources
    // belong to the process.
    return 0;
}
