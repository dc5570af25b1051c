/*
 * Renders the UTF-8 HTML information pages for a group or a plug-in from the sample catalogue.
 * Catalogue text goes through Escape before it enters markup. Page wraps an escaped title and an
 * already built body into a document, and PluginSummary gives one heading and two paragraphs per
 * plug-in.
 */
#include "pages.h"

#include "sample_catalog.h"

namespace catalogdemo {
namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only the title is escaped here; body is inserted as given, so callers must escape any catalogue
// text they put in it.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" +
           Escape(title) + "</title></head>\n<body>\n<h1>" + Escape(title) + "</h1>\n" + body +
           "</body></html>\n";
}

std::string PluginSummary(const Plugin& plugin) {
    // Shows only the newest version, the last in versions, so the plug-in needs at least one
    // version; the heart count includes loves added at run time.
    const Version& current = plugin.versions.back();
    return "<h2>" + Escape(plugin.desc) + "（" + Escape(plugin.name) + "）</h2>\n<p>最新版本：" +
           Escape(current.no) + "　授权：" + Escape(plugin.auth) + "　标签：" +
           Escape(plugin.label) + "　喜爱：" + std::to_string(HeartOf(plugin.id)) +
           "</p>\n<p>版本说明：" + Escape(current.desc) + "</p>\n";
}

}  // namespace

bool GroupPage(int qunId, std::string& html) {
    const Group* group = FindGroup(qunId);
    if (group == nullptr) {
        html = Page("未找到插件群组",
                    "<p>没有编号为 " + std::to_string(qunId) + " 的插件群组。</p>\n");
        return false;
    }
    std::string body = "<p>" + Escape(group->intro) + "</p>\n";
    if (group->isall) body += "<p><b>本群组须整体安装。</b></p>\n";
    for (const Plugin& plugin : group->plugins) body += PluginSummary(plugin);
    html = Page(group->desc, body);
    return true;
}

bool PluginPage(int pluginId, std::string& html) {
    const Group* group = nullptr;
    const Plugin* plugin = FindPlugin(pluginId, &group);
    if (plugin == nullptr) {
        html = Page("未找到插件", "<p>没有编号为 " + std::to_string(pluginId) + " 的插件。</p>\n");
        return false;
    }
    // FindPlugin sets group whenever it returns a plug-in, so group is not null here.
    html = Page(plugin->desc,
                "<p>所属群组：" + Escape(group->desc) + "</p>\n" + PluginSummary(*plugin));
    return true;
}

}  // namespace catalogdemo
