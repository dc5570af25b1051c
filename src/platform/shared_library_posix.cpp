/*
 * Maps the Windows-style path to a host path, loads the library with dlopen and looks up the named
 * symbol with dlsym.
 */
#include <dlfcn.h>

#include "platform/files.h"
#include "platform/shared_library.h"

namespace platform {

LoadedFunction LoadLibraryFunction(std::string_view path, const char* name) {
    const std::string hostPath = files::ToHostPath(path);
    void* library = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return {nullptr, LibraryProblem::NotLoaded};
    void* function = dlsym(library, name);
    // The handle is never closed, so the library stays loaded even when the symbol is missing.
    if (!function) return {nullptr, LibraryProblem::FunctionMissing};
    return {reinterpret_cast<LibraryFunction>(function), LibraryProblem::None};
}

}  // namespace platform
