/*
 * Gives each window's template, controls and commands a number. Control ids repeat across windows:
 * 3004 names the search keyword box, the install log, the about history, the env minor version and
 * the question contact field, and is also IDD_EXHIBITION. Menu command ids start at 32779, above
 * every control id.
 */
#pragma once

// Template, control and command ids of the windows.
namespace ui {

// Dialog templates.
inline constexpr int IDD_SEARCH = 3002;
// The eight template ids are distinct from one another; the two menus take 3003 and 3008.
inline constexpr int IDD_EXHIBITION = 3004;
inline constexpr int IDD_ABOUT = 3009;
inline constexpr int IDD_INSTALLPLUGIN = 3006;
inline constexpr int IDD_LOADING = 3012;
inline constexpr int IDD_QUESTION = 3014;

// Menus.
inline constexpr int IDR_SEARCH_MENU = 3003;

// search
inline constexpr int IDC_SEARCH_KEYWORD = 3004;
// 3009 for the search button is also the manager's refresh, the question submit, the install
// cancel and the env set-current.
inline constexpr int IDC_SEARCH_BUTTON = 3009;
inline constexpr int IDC_ENV_BUTTON = 3010;
inline constexpr int IDC_MANAGE_BUTTON = 3011;
inline constexpr int IDC_ABOUT_BUTTON = 3013;
inline constexpr int IDC_FEEDBACK_BUTTON = 3014;
inline constexpr int IDC_RESULT_LIST = 3023;
// Commands of SearchMenu's popup.
inline constexpr int ID_GROUP_INTRO = 32779;
inline constexpr int ID_PLUGIN_INTRO = 32780;
inline constexpr int ID_INSTALL_GROUP = 32781;
inline constexpr int ID_LIKE_PLUGIN = 32782;
inline constexpr int ID_INSTALL_PLUGIN = 32783;

// myplugin
inline constexpr int IDD_MYPLUGIN = 3007;
inline constexpr int IDR_MYPLUGIN_MENU = 3008;
inline constexpr int IDC_MYPLUGIN_LIST = 3028;
inline constexpr int IDC_MYPLUGIN_REFRESH = 3009;
inline constexpr int IDC_MYPLUGIN_UPGRADE_ALL = 3010;
// Commands of ManagerMenu; the values do not follow menu order: the enable, disable and delete
// entries carry 32806, 32800 and 32799.
inline constexpr int ID_MYPLUGIN_GROUP_INTRO = 32794;
inline constexpr int ID_MYPLUGIN_NEW_VERSION_NOTES = 32796;
inline constexpr int ID_MYPLUGIN_UPGRADE_GROUP = 32797;
inline constexpr int ID_MYPLUGIN_UPGRADE_PLUGIN = 32798;
inline constexpr int ID_MYPLUGIN_DELETE_PLUGIN = 32799;
inline constexpr int ID_MYPLUGIN_DISABLE_PLUGIN = 32800;
inline constexpr int ID_MYPLUGIN_LIKE_PLUGIN = 32801;
inline constexpr int ID_MYPLUGIN_ENABLE_PLUGIN = 32806;
inline constexpr int ID_MYPLUGIN_PLUGIN_INTRO = 32807;

// exhibition
inline constexpr int IDC_EXPLORER = 3024;

// question
inline constexpr int IDC_QUESTION_TYPE = 3003;
inline constexpr int IDC_QUESTION_LINKMAN = 3004;
inline constexpr int IDC_QUESTION_NORMAL_IMPORTANCE = 3005;
inline constexpr int IDC_QUESTION_IMPORTANT = 3006;
inline constexpr int IDC_QUESTION_LINKMAIL = 3007;
inline constexpr int IDC_QUESTION_DESC = 3008;
inline constexpr int IDC_QUESTION_SUBMIT = 3009;
inline constexpr int IDC_QUESTION_BUTTON2 = 3010;
// The urgency pair takes 3031 and 3032, apart from the importance pair's 3005 and 3006.
inline constexpr int IDC_QUESTION_NORMAL_URGENCY = 3031;
inline constexpr int IDC_QUESTION_URGENT = 3032;

// installplugin
inline constexpr int IDC_INSTALL_LOG = 3004;
inline constexpr int IDC_INSTALL_CANCEL = 3009;
inline constexpr int IDC_INSTALL_PROGRESS = 3025;
inline constexpr int IDC_INSTALL_PERCENT = 3026;
inline constexpr int IDC_INSTALL_PHASE = 3027;
inline constexpr int IDC_INSTALL_DETAIL = 3029;

// about
inline constexpr int IDC_ABOUT_HISTORY = 3004;
inline constexpr int IDC_ABOUT_LINK = 3030;

// env
inline constexpr int IDD_ENV = 3001;
// The environment window's ids run from 3001 to 3022 without gaps.
inline constexpr int IDC_ENV_TABS = 3002;
inline constexpr int IDC_ENV_MAJOR_VERSION = 3003;
inline constexpr int IDC_ENV_MINOR_VERSION = 3004;
inline constexpr int IDC_ENV_BIT32 = 3005;
inline constexpr int IDC_ENV_BIT64 = 3006;
inline constexpr int IDC_ENV_PROGRAM = 3007;
inline constexpr int IDC_ENV_VERSION_FOLDER = 3008;
inline constexpr int IDC_ENV_SET_CURRENT = 3009;
inline constexpr int IDC_ENV_ADD = 3010;
inline constexpr int IDC_ENV_DELETE = 3011;
inline constexpr int IDC_ENV_START_FOLDER = 3012;
inline constexpr int IDC_ENV_BROWSE_PROGRAM = 3013;
inline constexpr int IDC_ENV_BROWSE_VERSION_FOLDER = 3014;
inline constexpr int IDC_ENV_BROWSE_START_FOLDER = 3015;
inline constexpr int IDC_ENV_NAME = 3016;
inline constexpr int IDC_ENV_RENAME = 3017;
inline constexpr int IDC_ENV_MODIFY = 3018;
inline constexpr int IDC_ENV_ICON = 3019;
inline constexpr int IDC_ENV_PLUGIN_FOLDER = 3020;
inline constexpr int IDC_ENV_BROWSE_ICON = 3021;
inline constexpr int IDC_ENV_BROWSE_PLUGIN_FOLDER = 3022;

}  // namespace ui
