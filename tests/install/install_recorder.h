/*
 * InstallRecorder implements each install::InstallReporter callback by storing a Call that holds
 * its Kind and text. Calls are appended to one list under a mutex, so the worker's thread can
 * report while the test thread reads. Readers get a copy through Calls, which Texts, LogText and
 * Has filter. Clear empties the list between cases. OnCall installs a hook that runs after each
 * record. KindName and Describe turn a call into a printable line for failure output.
 */
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "install/install_reporter.h"
#include "platform/codepage.h"

namespace installtest {

// The install dialog's stand-in for the tests: records every report of the
// worker, in order, from whichever thread it comes.
class InstallRecorder : public install::InstallReporter {
  public:
    // One kind for each reporter method.
    enum class Kind { Phase, Percent, Progress, Detail, Log, Message };
    struct Call {
        Kind kind;
        std::string text;  // Progress: the position as text
        // The defaulted comparison lets tests compare single calls and whole vectors with
        // EXPECT_EQ.
        bool operator==(const Call&) const = default;
    };

    // Forgets every call recorded so far.
    void Clear() {
        // Clearing does not drop the hook set by OnCall.
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    // Runs on the worker's thread after each recorded call.
    void OnCall(std::function<void(const Call&)> hook);

    // Returns a copy taken under the lock, so records arriving later do not disturb a caller that
    // is iterating it.
    std::vector<Call> Calls() const;
    std::vector<std::string> Texts(Kind kind) const;
    std::string LogText() const;  // everything appended to the log
    // An empty text matches any call of that kind, so Has cannot check for a call whose text is
    // empty.
    bool Has(Kind kind, const std::string& text = {}) const;

    void SetPhase(const std::string& text) override { Record({Kind::Phase, text}); }
    void SetPercentText(const std::string& text) override { Record({Kind::Percent, text}); }
    // The position is stored as decimal text so every kind shares one field. For example, 80
    // becomes "80".
    void SetProgress(int position) override { Record({Kind::Progress, std::to_string(position)}); }
    void SetDetail(const std::string& text) override { Record({Kind::Detail, text}); }
    void AppendLog(const std::string& text) override { Record({Kind::Log, text}); }
    void ShowMessage(const std::string& text) override { Record({Kind::Message, text}); }

  private:
    void Record(Call call);

    // Mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    // Empty until OnCall sets it. It is called only when set.
    std::function<void(const Call&)> hook_;
};

inline void InstallRecorder::OnCall(std::function<void(const Call&)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

inline std::vector<InstallRecorder::Call> InstallRecorder::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Works on a snapshot from Calls, so the lock is not held while filtering.
inline std::vector<std::string> InstallRecorder::Texts(Kind kind) const {
    std::vector<std::string> texts;
    for (const Call& call : Calls())
        if (call.kind == kind) texts.push_back(call.text);
    return texts;
}

// Log texts are joined with no separator; they carry their own CR LF.
inline std::string InstallRecorder::LogText() const {
    std::string log;
    for (const std::string& text : Texts(Kind::Log)) log += text;
    return log;
}

inline bool InstallRecorder::Has(Kind kind, const std::string& text) const {
    for (const Call& call : Calls())
        if (call.kind == kind && (text.empty() || call.text == text)) return true;
    return false;
}

inline void InstallRecorder::Record(Call call) {
    // The hook is copied under the lock and called after the lock is released. A hook that calls
    // Calls, Has or Clear therefore does not deadlock on the non-recursive mutex.
    std::function<void(const Call&)> hook;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        hook = hook_;
    }
    // Runs on the reporting thread, that is, the worker's thread, after the call is already
    // visible to readers.
    if (hook) hook(call);
}

inline std::string KindName(InstallRecorder::Kind kind) {
    using Kind = InstallRecorder::Kind;
    switch (kind) {
        case Kind::Phase:
            return "Phase";
        case Kind::Percent:
            return "Percent";
        case Kind::Progress:
            return "Progress";
        case Kind::Detail:
            return "Detail";
        case Kind::Log:
            return "Log";
        case Kind::Message:
            return "Message";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

inline std::string Describe(const InstallRecorder::Call& call) {
    using platform::codepage::CodePage;
    // Call texts are GBK. They are converted through UTF-16 into UTF-8 so that failure output
    // prints readable Chinese.
    return KindName(call.kind) + " " +
           platform::codepage::FromWide(CodePage::Utf8,
                                        platform::codepage::ToWide(CodePage::Gbk, call.text));
}

}  // namespace installtest
