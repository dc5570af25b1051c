/*
 * Checks a control id, its kind and an index against the dialog's template before an accessor
 * touches the window. Expect and ExpectIndex return false after sending the failure, prefixed with
 * the template id, to the current automation if there is one.
 */
#include <string>

#include "ui/framework/automation.h"
#include "ui/framework/dialog_impl.h"

namespace ui::framework {

const ControlTemplate* Dialog::Impl::Find(int id) const {
    // IDC_STATIC never resolves to a control, so Expect reports it as missing.
    if (id == IDC_STATIC) return nullptr;
    for (const ControlTemplate& control : owner.Template().controls)
        if (control.id == id) return &control;
    return nullptr;
}

void Dialog::Impl::ReportProblem(const std::string& problem) const {
    if (Automation* automation = CurrentAutomation())
        automation->ControlProblem("dialog " + std::to_string(owner.TemplateId()) + ": " + problem);
}

bool Dialog::Impl::Expect(int id, KindSet kinds, const char* operation) const {
    // Having no window gives a silent false: nothing is reported.
    if (!window) return false;
    const ControlTemplate* control = Find(id);
    if (control && IsOneOf(control->kind, kinds)) return true;
    const std::string name = "control " + std::to_string(id);
    ReportProblem(std::string(operation) + ": " +
                  (control ? name + " is of another kind" : "no " + name));
    return false;
}

bool Dialog::Impl::ExpectIndex(int id, const char* operation, const char* what, int index,
                               int count) const {
    // The valid range is 0 to count - 1, so index 3 of a count of 3 fails, and any index fails
    // when count is 0.
    if (index >= 0 && index < count) return true;
    ReportProblem(std::string(operation) + ": " + what + " " + std::to_string(index) +
                  " of control " + std::to_string(id) + " out of range (" + std::to_string(count) +
                  ")");
    return false;
}

}  // namespace ui::framework
