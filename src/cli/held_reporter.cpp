/*
 * Stands between a download's reporter calls and the reporter that will finally show them. Until
 * Release, each call becomes a closure holding copies of its arguments and waits in held_. Release
 * replays the closures in order and then points target_ at the real reporter, so later calls pass
 * straight through.
 */
#include "cli/held_reporter.h"

#include <utility>

namespace cli {

using install::InstallReporter;

void HeldReporter::Release(InstallReporter& target) {
    const std::lock_guard lock(mutex_);
    for (const Call& call : held_) call(target);
    held_.clear();
    // The target is set under the same lock after the replay, so a call arriving meanwhile comes
    // after the held ones, never between them.
    target_ = &target;
}

// A released reporter's calls are made under the lock too, so that they
// never overlap the hand-over.
void HeldReporter::Pass(Call call) {
    const std::lock_guard lock(mutex_);
    if (target_ == nullptr) {
        held_.push_back(std::move(call));
        return;
    }
    call(*target_);
}

void HeldReporter::SetPhase(const std::string& text) {
    Pass([text](InstallReporter& r) { r.SetPhase(text); });
}

void HeldReporter::SetPercentText(const std::string& text) {
    Pass([text](InstallReporter& r) { r.SetPercentText(text); });
}

void HeldReporter::SetProgress(int position) {
    Pass([position](InstallReporter& r) { r.SetProgress(position); });
}

void HeldReporter::SetDetail(const std::string& text) {
    Pass([text](InstallReporter& r) { r.SetDetail(text); });
}

void HeldReporter::AppendLog(const std::string& text) {
    Pass([text](InstallReporter& r) { r.AppendLog(text); });
}

void HeldReporter::ShowMessage(const std::string& text) {
    Pass([text](InstallReporter& r) { r.ShowMessage(text); });
}

void HeldReporter::NoteFailureCode(std::string_view code) {
    // The view is copied into a string, because a held call may run after the caller's buffer is
    // gone.
    Pass([code = std::string(code)](InstallReporter& r) { r.NoteFailureCode(code); });
}

}  // namespace cli
