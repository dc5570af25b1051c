// WinRAR.exe stand-in: `WinRAR.exe x -ibck -o+ -inul "archive" "folder\"`.
//
// Exit codes: 0 everything was extracted; 1 some entries were refused or
// could not be written (the others were extracted); 2 the archive cannot be
// opened or is damaged; 7 the command line is not understood; 9 the
// destination folder cannot be created.
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "extract.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

enum ExitCode { kDone = 0, kIncomplete = 1, kBadArchive = 2, kBadCommandLine = 7, kNoFolder = 9 };

void Say(bool quiet, const std::string& text) {
    if (!quiet) std::fprintf(stderr, "WinRAR.exe: %s\n", text.c_str());
}

// A host path from its UTF-8 text (a narrow path is in the ANSI code page on Windows).
std::filesystem::path HostPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

int Run(const archiver::Command& command) {
    const std::string archivePath = platform::files::ToHostPath(command.archive);
    const std::string folderPath =
        command.folder.empty() ? std::string(".") : platform::files::ToHostPath(command.folder);
    if (archivePath.empty()) {
        Say(command.quiet, "the archive's drive is not mapped");
        return kBadArchive;
    }
    std::error_code error;
    if (folderPath.empty() ||
        (std::filesystem::create_directories(HostPath(folderPath), error), error)) {
        Say(command.quiet, "cannot create the folder " + folderPath);
        return kNoFolder;
    }
    const archiver::ExtractReport report =
        archiver::ExtractArchive(archivePath, folderPath, command.overwrite);
    for (const std::string& problem : report.problems) Say(command.quiet, problem);
    if (!report.archiveOpened || report.archiveDamaged) return kBadArchive;
    return report.Complete() ? kDone : kIncomplete;
}

}  // namespace

int main(int argc, char** argv) {
    // Entry names are handled as UTF-8 on the host side.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::vector<std::string> args = platform::process::ProgramArguments(argc, argv);
    std::string error;
    const auto command = archiver::ParseCommandLine(args, error);
    if (!command) {
        Say(false, error);
        return kBadCommandLine;
    }
    return Run(*command);
}
