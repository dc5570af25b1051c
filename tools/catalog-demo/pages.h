#pragma once

#include <string>

// The information pages beside the catalogue methods (UTF-8 HTML).
namespace catalogdemo {

// The page of a group or a plug-in; false (and a "not found" page) for an
// unknown id.
bool GroupPage(int qunId, std::string& html);
bool PluginPage(int pluginId, std::string& html);

}  // namespace catalogdemo
