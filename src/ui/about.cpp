#include "ui/about.h"

#include "catalog/catalog_host.h"
#include "ui/resource_ids.h"

namespace ui {
namespace {

using namespace framework;

DialogTemplate AboutTemplate() {
    DialogTemplate t;
    t.id = IDD_ABOUT;
    t.caption = "关于插件";
    t.width = 316;
    t.height = 182;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, "版本说明：", 21, 7, 41, 8},
        {IDC_ABOUT_HISTORY, ControlKind::Edit, "", 21, 20, 277, 106,
         Style::MultiLine | Style::ReadOnly | Style::VScroll | Style::Border},
        {IDC_STATIC, ControlKind::Static, "当前版本：1.0.0.8，发布日期：2023.5.4", 22, 130, 142, 8},
        {IDC_STATIC, ControlKind::Static, "联系我们：请使用主窗口的“反馈”按钮", 23, 141, 126, 8},
        {IDC_STATIC, ControlKind::Static, "官方网站：", 23, 154, 41, 8},
        {IDC_ABOUT_LINK, ControlKind::Link, "", 64, 153, 112, 14},
        {IDC_STATIC, ControlKind::Static, "版权所有         2023 Quorvex，保留一切权利。", 24, 165,
         168, 8},
        {IDC_STATIC, ControlKind::Picture, "copyright", 56, 165, 9, 9},
        {IDOK, ControlKind::PushButton, "确定", 259, 133, 50, 14, Style::Default},
        HiddenCancelButton(),
    };
    return t;
}

}  // namespace

about::about() : Dialog(AboutTemplate()) {}

const std::vector<std::string>& about::HistoryLines() {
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
    for (const std::string& line : HistoryLines()) text += line + "\r\n";
    return text;
}

std::string about::SiteAddress() { return "http://" + catalog::CatalogHost() + "/"; }

bool about::OnInitDialog() {
    Dialog::OnInitDialog();
    const std::string text = HistoryText();
    SetItemText(IDC_ABOUT_HISTORY, text);
    const int end = static_cast<int>(text.size());
    SetEditSelection(IDC_ABOUT_HISTORY, end, end);
    ScrollCaretIntoView(IDC_ABOUT_HISTORY);
    SetItemText(IDC_ABOUT_LINK, SiteAddress());
    LinkSetUrl(IDC_ABOUT_LINK, SiteAddress());
    LinkSetTooltip(IDC_ABOUT_LINK, "点此打开网站");
    return true;
}

}  // namespace ui
