#pragma once

#include <string_view>

// The tool's library as a host program loads it: the library stays loaded for
// the rest of the process (its windows' resources belong to the process).
namespace platform {

// A function of the library that takes nothing and answers an int (MainDlg).
using LibraryFunction = int (*)();

enum class LibraryProblem {
    None,
    NotLoaded,        // the file is missing, or the system cannot load it
    FunctionMissing,  // loaded, but it exports no function of that name
};

struct LoadedFunction {
    LibraryFunction function = nullptr;
    LibraryProblem problem = LibraryProblem::None;
};

// Loads the library at `path` (a Windows path, GBK) and finds its exported
// function `name`.
LoadedFunction LoadLibraryFunction(std::string_view path, const char* name);

}  // namespace platform
