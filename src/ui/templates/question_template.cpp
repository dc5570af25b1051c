/*
 * Builds the feedback window's template: a question-type list, contact name and mail, importance
 * and urgency choices, a description box and a submit button.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

// Style::Group on the first urgency button starts a second radio group, so importance (一般/重要) and
// urgency (一般/紧急) are chosen apart. Submit is the default button; Button2 is hidden at 0,0.
DialogTemplate QuestionTemplate() {
    DialogTemplate t;
    t.id = IDD_QUESTION;
    t.caption = "问题反馈";
    t.width = 316;
    t.height = 182;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, "问题类别：", 19, 20, 41, 8},
        {IDC_QUESTION_TYPE, ControlKind::ComboList, "", 64, 18, 63, 132},
        {IDC_STATIC, ControlKind::Static, "联系人称呼：", 12, 41, 49, 8},
        {IDC_QUESTION_LINKMAN, ControlKind::Edit, "", 64, 37, 63, 14, Style::Border},
        {IDC_STATIC, ControlKind::Static, "联系邮箱：", 137, 40, 41, 8},
        {IDC_QUESTION_LINKMAIL, ControlKind::Edit, "", 181, 37, 99, 14, Style::Border},
        {IDC_STATIC, ControlKind::Static, "重要程度：", 20, 60, 41, 8},
        {IDC_QUESTION_NORMAL_IMPORTANCE, ControlKind::RadioButton, "一般", 64, 60, 32, 10},
        {IDC_QUESTION_IMPORTANT, ControlKind::RadioButton, "重要", 98, 60, 32, 10},
        {IDC_STATIC, ControlKind::Static, "紧急程度：", 138, 60, 41, 8},
        {IDC_QUESTION_NORMAL_URGENCY, ControlKind::RadioButton, "一般", 182, 61, 32, 10,
         Style::Group},
        {IDC_QUESTION_URGENT, ControlKind::RadioButton, "紧急", 217, 61, 32, 10},
        {IDC_STATIC, ControlKind::Static, "问题描述：", 20, 88, 41, 8},
        {IDC_QUESTION_DESC, ControlKind::Edit, "", 63, 82, 229, 70,
         Style::MultiLine | Style::VScroll | Style::Border},
        {IDC_QUESTION_SUBMIT, ControlKind::PushButton, "提交(&S)", 243, 161, 50, 14,
         Style::Default},
        HiddenOkButton(),
        HiddenCancelButton(),
        {IDC_QUESTION_BUTTON2, ControlKind::PushButton, "Button2", 0, 0, 50, 14, Style::Hidden},
    };
    return t;
}

}  // namespace ui
