#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "install/install_reporter.h"

namespace cli {

// The reports of a download that runs ahead of its turn, held back until
// its install is the one on standard error: then Release hands the held
// reports on in their order, and the later ones go on as they come. Calls
// may come from any thread.
class HeldReporter : public install::InstallReporter {
  public:
    // Hands on what was held to `target`, and everything after it; once.
    void Release(install::InstallReporter& target);

    void SetPhase(const std::string& text) override;
    void SetPercentText(const std::string& text) override;
    void SetProgress(int position) override;
    void SetDetail(const std::string& text) override;
    void AppendLog(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void NoteFailureCode(std::string_view code) override;

  private:
    using Call = std::function<void(install::InstallReporter&)>;
    void Pass(Call call);

    std::mutex mutex_;
    std::vector<Call> held_;
    install::InstallReporter* target_ = nullptr;
};

}  // namespace cli
