/*
 * Runs the feedback form. It fills the type combo and checks the normal importance and urgency
 * choices, then reads the controls into a form, which the catalogue layer validates. The first
 * problem found is shown as a prompt; otherwise the form is sent while the windows stay
 * busy-painted, and the window closes only after a successful send. Enter is swallowed so it never
 * submits; in the description it adds a line break.
 */
#include "ui/question.h"

#include <string>

#include "catalog/catalog_api.h"
#include "env/current_env.h"
#include "support/message_box.h"
#include "ui/framework/application.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"
#include "ui/window_sources.h"

namespace ui {
namespace {

using namespace framework;
using catalog::FeedbackProblem;

// The question types in the combo's order; the first item is empty.
const char* const kTypes[] = {"",         "软件问题", "插件问题", "网站问题",
                              "我有插件", "插件作者", "其他问题"};

// OnSubmit calls this only for a real problem, so the empty text for None is never shown.
const char* ProblemText(FeedbackProblem problem) {
    switch (problem) {
        case FeedbackProblem::NoType:
            return "请选择问题类型";
        case FeedbackProblem::NoLinkman:
            return "请填写联系人称呼";
        case FeedbackProblem::NoLinkmail:
            return "请填写联系邮箱";
        case FeedbackProblem::InvalidLinkmail:
            return "请填写正确邮箱";
        case FeedbackProblem::NoDesc:
            return "请填写问题描述";
        case FeedbackProblem::None:
            break;
    }
    return "";
}

}  // namespace

question::question() : Dialog(QuestionTemplate()) {
    MapCommand(IDC_QUESTION_SUBMIT, &question::OnSubmit);
}

bool question::OnInitDialog() {
    Dialog::OnInitDialog();
    // The item indexes follow kTypes, so the empty first item is index 0.
    for (const char* type : kTypes) ComboAdd(IDC_QUESTION_TYPE, type);
    SetCheck(IDC_QUESTION_NORMAL_IMPORTANCE, true);
    SetCheck(IDC_QUESTION_NORMAL_URGENCY, true);
    return true;
}

bool question::PreTranslateKey(Key key) {
    if (key != Key::Enter) return false;
    // Enter in any other control is consumed and does nothing; in the description the break goes
    // at the end of the text, not at the caret.
    if (FocusedControlId() == IDC_QUESTION_DESC) AppendLineBreakToDescription();
    return true;
}

void question::AppendLineBreakToDescription() {
    const std::string text = GetItemText(IDC_QUESTION_DESC) + "\r\n";
    SetItemText(IDC_QUESTION_DESC, text);
    // The caret is put after the last character and scrolled into view, so typing carries on after
    // the new break.
    const int end = static_cast<int>(text.size());
    SetEditSelection(IDC_QUESTION_DESC, end, end);
    ScrollCaretIntoView(IDC_QUESTION_DESC);
}

catalog::FeedbackForm question::ReadForm() const {
    catalog::FeedbackForm form;
    const int type = ComboSelected(IDC_QUESTION_TYPE);
    // With no selection (-1) the type keeps the form's default; choosing the empty first item
    // gives the empty string.
    if (type >= 0) form.type = ComboItemText(IDC_QUESTION_TYPE, type);
    form.linkman = GetItemText(IDC_QUESTION_LINKMAN);
    form.linkmail = GetItemText(IDC_QUESTION_LINKMAIL);
    // Each pair is read through its normal choice: an unchecked normal button means important or
    // urgent.
    form.important = !IsChecked(IDC_QUESTION_NORMAL_IMPORTANCE);
    form.emergent = !IsChecked(IDC_QUESTION_NORMAL_URGENCY);
    form.desc = GetItemText(IDC_QUESTION_DESC);
    return form;
}

void question::OnSubmit() {
    const catalog::FeedbackForm form = ReadForm();
    if (const FeedbackProblem problem = catalog::FirstFeedbackProblem(form);
        problem != FeedbackProblem::None) {
        support::ShowMessage(ProblemText(problem));
        return;
    }
    const catalog::CatalogApi::Feedback request = catalog::FeedbackRequest(form, env::CurrentEnv);
    // The window stays painted while the request runs.
    const std::optional<install::Sources> sources = OpenWindowSources();
    if (!sources) return;
    bool sent = false;
    RunWhileBusy([&] { sent = catalog::CatalogApi::Question(sources->catalogue, request); });
    if (!sent) return;  // the failure has been shown; the form stays as typed
    support::ShowMessage("提交成功");
    // The window closes with IDOK only after the success message.
    EndDialog(IDOK);
}

}  // namespace ui
