#include "testsupport/ended_child.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace testsupport {
namespace {

// The state letter of /proc/PID/stat ("pid (comm) S ...").
char StateOf(int id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

}  // namespace

EndedChild::EndedChild() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    id_ = static_cast<int>(child);
    // Within a bound: a child that never shows as ended fails the test that
    // relies on it, not the run.
    for (int i = 0; i < 500 && StateOf(id_) != 'Z'; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

EndedChild::~EndedChild() {
    if (id_ > 0) waitpid(static_cast<pid_t>(id_), nullptr, 0);
}

}  // namespace testsupport
