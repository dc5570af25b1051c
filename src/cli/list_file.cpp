/*
 * Reads a list file's lines and turns them into the wanted plug-ins, noting a failure on the
 * session when the file cannot be read.
 */
#include "cli/list_file.h"

namespace cli {

std::optional<std::vector<manager::WantedPlugin>> ReadWantedList(Session& session,
                                                                 const std::string& path) {
    const std::optional<std::vector<std::string>> lines = manager::ReadListFileLines(path);
    if (!lines) {
        Fail(session, "无法读取文件“" + path + "”。");
        return std::nullopt;
    }
    return manager::ReadWantedPlugins(*lines);
}

}  // namespace cli
