/*
 * Gives windows made on this thread the version 6 common controls. The first CommonControlsScope
 * builds an activation context from this module's own manifest resource, and each scope activates
 * it for its lifetime and deactivates it when destroyed. The first scope whose activation succeeds
 * also loads comctl32 and registers its classes, so the library that loads is the one the context
 * names.
 */
#include "ui/framework/win32/common_controls.h"

#include "platform/win32.h"
#include "ui/framework/win32/this_module.h"

#include <commctrl.h>

namespace ui::framework::win32 {
namespace {

constexpr WORD kManifestResource = 2;

HANDLE CreateModuleContext() {
    const HMODULE module = ThisModule();
    wchar_t path[MAX_PATH] = L"";
    // The module's own file path, because the context reads the manifest from this module's
    // resources.
    GetModuleFileNameW(module, path, MAX_PATH);
    ACTCTXW context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    context.hModule = module;
    context.lpSource = path;
    context.lpResourceName = MAKEINTRESOURCEW(kManifestResource);
    return CreateActCtxW(&context);
}

// comctl32 as the context names it (version 6), with its classes registered.
void RegisterClasses() {
    const HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = reinterpret_cast<Init>(
        reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
    if (!init) return;
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                        ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                                                        ICC_LINK_CLASS};
    init(&classes);
}

// Made once and kept for the life of the process.
HANDLE ModuleContext() {
    // Built once. If creation fails, the invalid handle is kept, so every later scope returns
    // without activating anything.
    static const HANDLE context = CreateModuleContext();
    return context;
}

}  // namespace

CommonControlsScope::CommonControlsScope() {
    const HANDLE context = ModuleContext();
    if (context == INVALID_HANDLE_VALUE) return;
    ULONG_PTR cookie = 0;
    if (!ActivateActCtx(context, &cookie)) return;
    cookie_ = cookie;
    // Runs once per process, and only after an activation has succeeded, so LoadLibraryW resolves
    // comctl32 through the active context.
    static const bool registered = (RegisterClasses(), true);
    (void)registered;
}

CommonControlsScope::~CommonControlsScope() {
    if (cookie_ != 0) DeactivateActCtx(0, static_cast<ULONG_PTR>(cookie_));
}

}  // namespace ui::framework::win32
