#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/codepage.h"
#include "platform/native.h"

namespace platform::native {
namespace {

std::optional<int> ParseProcessId(std::string_view name) {
    if (name.empty() || name.size() > 9) return std::nullopt;
    int id = 0;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

std::string BaseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The content of a small /proc file; what was read before an error (the
// process may end while it is read).
std::string ReadWholeFile(const std::string& path) {
    std::string content;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return content;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// The executable's file name from the link /proc/PID/exe; empty when it cannot
// be read (another user's process, a kernel thread).
std::string NameFromExecutableLink(const std::string& folder) {
    char buffer[PATH_MAX];
    const ssize_t length = readlink((folder + "/exe").c_str(), buffer, sizeof buffer);
    if (length <= 0) return {};
    std::string_view target(buffer, static_cast<size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.ends_with(kDeleted)) target.remove_suffix(kDeleted.size());
    return BaseName(target);
}

std::string FirstArgument(const std::string& folder) {
    const std::string commandLine = ReadWholeFile(folder + "/cmdline");
    return commandLine.substr(0, commandLine.find('\0'));
}

// The file name of the first command-line argument, else the kernel's short name.
std::string NameFromCommandLine(const std::string& folder) {
    const std::string first = FirstArgument(folder);
    if (!first.empty()) return BaseName(first);
    std::string comm = ReadWholeFile(folder + "/comm");
    while (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

// Wine runs a Windows program inside one of its loaders and gives the
// program's own Windows path as the first argument.
bool IsWineLoader(std::string_view name) {
    return name == "wine-preloader" || name == "wine64-preloader" || name == "wine" ||
           name == "wine64";
}

std::string WindowsProgramName(const std::string& folder) {
    const std::string program = FirstArgument(folder);
    const size_t separator = program.find_last_of("\\/");
    return separator == std::string::npos ? program : program.substr(separator + 1);
}

std::string ExecutableName(const std::string& folder) {
    const std::string linked = NameFromExecutableLink(folder);
    if (linked.empty()) return NameFromCommandLine(folder);
    if (IsWineLoader(linked)) {
        const std::string program = WindowsProgramName(folder);
        if (!program.empty()) return program;
    }
    return linked;
}

// What /proc/PID/stat says of a process: "pid (comm) state ppid ..."; comm
// may hold blanks and parentheses.
struct ProcessStat {
    char state = '?';
    std::optional<int> parent;
};

std::optional<ProcessStat> ReadStat(const std::string& folder) {
    const std::string stat = ReadWholeFile(folder + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    const size_t state = stat.find_first_not_of(' ', close + 1);
    if (state == std::string::npos) return std::nullopt;
    ProcessStat result;
    result.state = stat[state];
    const size_t start = stat.find_first_not_of(' ', state + 1);
    if (start == std::string::npos) return result;
    const size_t end = stat.find(' ', start);
    result.parent = ParseProcessId(std::string_view(stat).substr(start, end - start));
    return result;
}

// A process that has ended but was not yet reaped by its parent (a zombie)
// or is being torn down still has its folder and its name: it runs no more.
bool HasEnded(const ProcessStat& stat) { return stat.state == 'Z' || stat.state == 'X'; }

std::string ToAnsi(const std::string& utf8) {
    using codepage::CodePage;
    return codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, utf8));
}

}  // namespace

std::vector<processes::ProcessEntry> RunningProcesses(bool childrenOnly) {
    std::vector<processes::ProcessEntry> entries;
    const std::unique_ptr<DIR, DirectoryCloser> proc(opendir("/proc"));
    if (!proc) return entries;
    const int self = static_cast<int>(getpid());
    while (const dirent* item = readdir(proc.get())) {
        const std::optional<int> id = ParseProcessId(item->d_name);
        if (!id) continue;
        const std::string folder = std::string("/proc/") + item->d_name;
        const std::optional<ProcessStat> stat = ReadStat(folder);
        if (!stat || HasEnded(*stat)) continue;
        if (childrenOnly && stat->parent != self) continue;
        const std::string name = ExecutableName(folder);
        if (name.empty()) continue;  // the process ended meanwhile
        entries.push_back({*id, ToAnsi(name)});
    }
    return entries;
}

processes::ProcessEntry CurrentProcess() {
    const int self = static_cast<int>(getpid());
    return {self, ToAnsi(ExecutableName("/proc/" + std::to_string(self)))};
}

}  // namespace platform::native
