/*
 * Runs the tool's library from the host's module folder by asking the platform layer for its
 * MainDlg. The result is MainDlg's answer when the load succeeded. Otherwise the user sees a
 * message that names the library path, and the result is empty.
 */
#include "start_tool.h"

#include "platform/shared_library.h"
#include "platform/system_message.h"
#include "support/module_folder.h"

namespace host {

std::string LibraryNotLoadedText(const std::string& path) {
    return "程序文件“" + path + "”找不到或无法加载，\r\n请重新解压本工具的压缩包。";
}

std::string MainDlgMissingText(const std::string& path) {
    return "程序文件“" + path + "”中缺少MainDlg，\r\n请重新解压本工具的压缩包。";
}

std::optional<int> RunTool(const std::string& libraryName) {
    // No separator is inserted, so the module folder text is used as the path's prefix exactly as
    // returned.
    const std::string path = support::GetModuleFolder() + libraryName;
    const platform::LoadedFunction mainDlg = platform::LoadLibraryFunction(path, "MainDlg");
    switch (mainDlg.problem) {
        case platform::LibraryProblem::None:
            return mainDlg.function();
        case platform::LibraryProblem::NotLoaded:
            platform::ShowSystemMessage(LibraryNotLoadedText(path));
            return std::nullopt;
        case platform::LibraryProblem::FunctionMissing:
            platform::ShowSystemMessage(MainDlgMissingText(path));
            return std::nullopt;
    }
    // Reached only when problem holds a value outside the three listed cases.
    return std::nullopt;
}

}  // namespace host
