/*
 * Builds the environment window's template: a tab strip over one form of name, version, bitness
 * and path fields, each path with a browse button and example lines below it, and add, delete,
 * set-current and OK buttons along the bottom. Small helpers fix the sizes, so the rows differ
 * only in text and position.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

namespace {

// Every label is 8 high; only text, position and width vary.
ControlTemplate Label(const char* text, int x, int y, int width) {
    return {IDC_STATIC, ControlKind::Static, text, x, y, width, 8};
}

// The label left of a field, as wide as the column before the fields.
ControlTemplate FieldLabel(const char* text, int y) { return Label(text, 6, y, 64); }

// Fields are empty, bordered and 14 high.
ControlTemplate Field(int id, int x, int y, int width) {
    return {id, ControlKind::Edit, "", x, y, width, 14, Style::Border};
}

// Buttons are 50 by 14 and default to no style; Style::Hidden keeps the rename, modify and cancel
// buttons out of sight.
ControlTemplate Button(int id, const char* text, int x, int y, unsigned style = Style::None) {
    return {id, ControlKind::PushButton, text, x, y, 50, 14, style};
}

}  // namespace

// Labels sit at x 6 with width 64, so they end at x 70 where the fields start; a field sits about
// 3 above its label (label y 34, field y 31) so the two share a line. The browse buttons line up
// at x 258. Style::Group on the 32 radio button starts the group that holds the 32 and 64 pair.
DialogTemplate EnvTemplate() {
    DialogTemplate t;
    t.id = IDD_ENV;
    t.caption = "环境设置";
    t.width = 323;
    t.height = 274;
    t.controls = {
        {IDC_ENV_TABS, ControlKind::Tab, "", 7, 7, 301, 18},
        FieldLabel("实例名称：", 34),
        Field(IDC_ENV_NAME, 70, 31, 97),
        Button(IDC_ENV_RENAME, "修改名称(&R)", 171, 30, Style::Hidden),
        FieldLabel("主版本：", 68),
        {IDC_ENV_MAJOR_VERSION, ControlKind::ComboBox, "", 70, 66, 48, 123,
         Style::VScroll | Style::NoAutoHScroll},
        Label("小版本：", 128, 68, 34),
        Field(IDC_ENV_MINOR_VERSION, 164, 65, 40),
        Label("如：M110或0.0.0", 164, 81, 80),
        {IDC_ENV_BIT32, ControlKind::RadioButton, "32", 248, 66, 24, 10, Style::Group},
        {IDC_ENV_BIT64, ControlKind::RadioButton, "64", 273, 66, 24, 10},
        FieldLabel("Parametric路径：", 92),
        Field(IDC_ENV_PROGRAM, 70, 89, 179),
        Button(IDC_ENV_BROWSE_PROGRAM, "浏览", 258, 89),
        Label("如：D:\\PTC\\Creo 2.0\\Parametric\\bin\\parametric.exe", 70, 105, 238),
        Label("如：D:\\PTC\\Creo 10.0.0.0\\Parametric\\bin\\parametric.exe", 70, 114, 238),
        FieldLabel("Mxxx版本路径：", 128),
        Field(IDC_ENV_VERSION_FOLDER, 70, 125, 180),
        Button(IDC_ENV_BROWSE_VERSION_FOLDER, "浏览", 258, 125),
        Label("如：D:\\PTC\\Creo 2.0\\Common Files\\M110\\", 70, 141, 238),
        Label("或：D:\\PTC\\Creo 10.0.0.0\\Common Files\\", 70, 150, 238),
        FieldLabel("起始位置：", 163),
        Field(IDC_ENV_START_FOLDER, 70, 160, 180),
        Button(IDC_ENV_BROWSE_START_FOLDER, "浏览", 258, 160),
        Label("Creo打开用的快捷方式右键属性里的起始位置，", 70, 175, 238),
        Label("如：D:\\PTC\\Quorvex_STD\\Config\\text\\", 70, 183, 238),
        FieldLabel("图标文件：", 195),
        Field(IDC_ENV_ICON, 70, 192, 180),
        Button(IDC_ENV_BROWSE_ICON, "浏览", 258, 192),
        Label("Creo的图标文件，", 70, 207, 238),
        Label("如：D:\\PTC\\Creo 10.0.0.0\\Parametric\\install\\nt\\parametric.ico", 70, 215, 246),
        FieldLabel("插件位置：", 227),
        Field(IDC_ENV_PLUGIN_FOLDER, 70, 224, 180),
        Button(IDC_ENV_BROWSE_PLUGIN_FOLDER, "浏览", 258, 224),
        Label("本工具安装的插件的存放位置，多Creo时应选择不同目录，", 70, 238, 238),
        Label("如：D:\\PTC\\Plugin\\", 70, 246, 120),
        Button(IDC_ENV_ADD, "增加(&A)", 7, 255),
        Button(IDC_ENV_DELETE, "删除(&D)", 74, 255),
        Button(IDC_ENV_MODIFY, "修改(&G)", 137, 255, Style::Hidden),
        Button(IDC_ENV_SET_CURRENT, "设为当前(&M)", 200, 255),
        Button(IDOK, "确定(&O)", 258, 255, Style::Default),
        Button(IDCANCEL, "取消(&C)", 258, 38, Style::Hidden),
    };
    return t;
}

}  // namespace ui
