/*
 * Writes the browser emulation value for a program's file name under the current user's key, but
 * only when no value of that name exists. It also finds the running executable's file name from
 * its path.
 */
#include "ui/framework/win32/page_engine.h"

#include "platform/win32.h"

namespace ui::framework::win32 {
namespace {

constexpr const wchar_t* kEmulationKey =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

}  // namespace

PageEngineSetting UseCurrentPageEngine(const std::wstring& programName) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kEmulationKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return PageEngineSetting::Unwritable;
    }
    PageEngineSetting setting = PageEngineSetting::Kept;
    // Only a missing value leads to a write. An existing value of any type, or any other query
    // result, leaves the setting as Kept.
    if (RegQueryValueExW(key, programName.c_str(), nullptr, nullptr, nullptr, nullptr) ==
        ERROR_FILE_NOT_FOUND) {
        const DWORD mode = kCurrentPageEngine;
        setting = RegSetValueExW(key, programName.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&mode), sizeof mode) == ERROR_SUCCESS
                      ? PageEngineSetting::Set
                      : PageEngineSetting::Unwritable;
    }
    RegCloseKey(key);
    return setting;
}

std::wstring RunningProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // A filled buffer may hold a cut path, so the buffer doubles and the call is retried:
        // MAX_PATH, then twice that, and so on.
        path.resize(path.size() * 2);
    }
    // With no separator, npos + 1 wraps to 0 and the whole string is kept. "C:\\a\\qvx.exe" gives
    // "qvx.exe".
    return path.substr(path.find_last_of(L"\\/") + 1);
}

}  // namespace ui::framework::win32
