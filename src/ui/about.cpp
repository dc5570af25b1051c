/*
 * Builds the About dialog from two sources: a fixed history list joined into CR LF text for a
 * multi-line edit, and a link whose address comes from the catalogue address in force.
 * OnInitDialog fills both after the base dialog's own initialisation, then moves the caret to the
 * end of the text so the newest lines are in view.
 */
#include "ui/about.h"

#include "catalog/catalog_host.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

namespace {

constexpr const char* kNoSiteText = "[CATALOG] 设置有误";

}  // namespace

about::about() : Dialog(AboutTemplate()) {}

const std::vector<std::string>& about::HistoryLines() {
    // This is a function-local static, so it is built on the first call and every later call
    // returns the same vector.
    static const std::vector<std::string> lines = {
        "Quorvex",
        "版本：1.0.0.1",
        "初始版本",
        "插件搜索，插件介绍，插件安装，插件管理",
        "多Creo和多配置支持",
        "插件版本升级",
        "网络代理",
        "版本：1.0.0.2",
        "增加“加载中”提示",
        "版本：1.0.0.3",
        "增加问题反馈",
        "增加版本升级内容提示",
        "增加喜爱插件功能",
        "版本：1.0.0.4",
        "增加部分环境设置提示",
        "环境设置文件夹路径斜杠补全",
        "修复新版本提示乱码问题",
        "修复配置文件读错问题",
        "版本：1.0.0.5",
        "增加多protkdat支持",
        "版本：1.0.0.6",
        "增加Creo6.0-8.0支持",
        "版本：1.0.0.7",
        "增加Creo9.0支持",
        "版本：1.0.0.8",
        "增加Creo10.0及以上版本支持",
    };
    return lines;
}

std::string about::HistoryText() {
    std::string text;
    // The last line also gets "\r\n", so the text always ends with a line break.
    for (const std::string& line : HistoryLines()) text += line + "\r\n";
    return text;
}

std::optional<std::string> about::SiteAddress() {
    const std::optional<catalog::CatalogAddress> address = catalog::CurrentCatalogAddress().address;
    // When no address is in force, nothing is returned, and OnInitDialog then falls back to
    // kNoSiteText with an empty link.
    if (!address) return std::nullopt;
    return catalog::SiteUrl(*address);
}

bool about::OnInitDialog() {
    Dialog::OnInitDialog();
    const std::string text = HistoryText();
    SetItemText(IDC_ABOUT_HISTORY, text);
    // Edit offsets count bytes of the GBK text, with CR LF counted as two, so the string's size is
    // exactly the end of the text.
    const int end = static_cast<int>(text.size());
    SetEditSelection(IDC_ABOUT_HISTORY, end, end);
    ScrollCaretIntoView(IDC_ABOUT_HISTORY);
    // Settings that name no catalogue say so in place of the address; the
    // link then opens nothing.
    const std::optional<std::string> site = SiteAddress();
    SetItemText(IDC_ABOUT_LINK, site.value_or(kNoSiteText));
    LinkSetUrl(IDC_ABOUT_LINK, site.value_or(""));
    LinkSetTooltip(IDC_ABOUT_LINK, "点此打开网站");
    return true;
}

}  // namespace ui
