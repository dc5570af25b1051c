/*
 * Finds the module containing this code from the address of `ThisModule`, without changing its
 * reference count.
 */
#include "ui/framework/win32/this_module.h"

namespace ui::framework::win32 {

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace ui::framework::win32
