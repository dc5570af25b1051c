/*
 * Template, menu, control and command ids by window. A control id needs to be unique only within
 * its own window, so several numbers recur across windows (3004, 3009).
 */
#pragma once

// Template, control and command ids of the windows.
namespace ui {

// Dialog templates.
inline constexpr int IDD_SEARCH = 3002;
inline constexpr int IDD_EXHIBITION = 3004;
inline constexpr int IDD_ABOUT = 3009;
inline constexpr int IDD_INSTALLPLUGIN = 3006;
inline constexpr int IDD_LOADING = 3012;

// Menus.
inline constexpr int IDR_SEARCH_MENU = 3003;

// search
inline constexpr int IDC_SEARCH_KEYWORD = 3004;
inline constexpr int IDC_SEARCH_BUTTON = 3009;
inline constexpr int IDC_ENV_BUTTON = 3010;
inline constexpr int IDC_MANAGE_BUTTON = 3011;
inline constexpr int IDC_ABOUT_BUTTON = 3013;
inline constexpr int IDC_FEEDBACK_BUTTON = 3014;
inline constexpr int IDC_RESULT_LIST = 3023;
// The search window's context-menu commands use numbers in the 32779 to 32783 range, apart from
// the control ids.
inline constexpr int ID_GROUP_INTRO = 32779;
inline constexpr int ID_PLUGIN_INTRO = 32780;
inline constexpr int ID_INSTALL_GROUP = 32781;
inline constexpr int ID_LIKE_PLUGIN = 32782;
inline constexpr int ID_INSTALL_PLUGIN = 32783;

// exhibition
inline constexpr int IDC_EXPLORER = 3024;

// installplugin
inline constexpr int IDC_INSTALL_LOG = 3004;
// Shares 3009 with the search button; the two are in different windows.
inline constexpr int IDC_INSTALL_CANCEL = 3009;
inline constexpr int IDC_INSTALL_PROGRESS = 3025;
inline constexpr int IDC_INSTALL_PERCENT = 3026;
inline constexpr int IDC_INSTALL_PHASE = 3027;
inline constexpr int IDC_INSTALL_DETAIL = 3029;

// about
inline constexpr int IDC_ABOUT_HISTORY = 3004;
// Shares 3004 with the search keyword and the install log through IDC_ABOUT_HISTORY; only the
// about window uses these.
inline constexpr int IDC_ABOUT_LINK = 3030;

}  // namespace ui
