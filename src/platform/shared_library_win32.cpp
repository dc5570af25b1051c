/*
 * Loads the library by its GBK path converted to UTF-16 and finds the export with GetProcAddress.
 */
#include "platform/shared_library.h"
#include "platform/win32.h"

namespace platform {

LoadedFunction LoadLibraryFunction(std::string_view path, const char* name) {
    const HMODULE library = LoadLibraryW(win32::WideFromGbk(path).c_str());
    if (!library) return {nullptr, LibraryProblem::NotLoaded};
    const FARPROC function = GetProcAddress(library, name);
    if (!function) return {nullptr, LibraryProblem::FunctionMissing};
    // The cast goes through void* to turn the FARPROC into the int() pointer; the module is never
    // freed.
    return {reinterpret_cast<LibraryFunction>(reinterpret_cast<void*>(function)),
            LibraryProblem::None};
}

}  // namespace platform
