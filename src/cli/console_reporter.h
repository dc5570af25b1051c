#pragma once

#include <string>

#include "cli/session.h"
#include "install/install_reporter.h"

namespace cli {

// The install worker's reports on standard error: on a terminal one line
// per phase redrawn with a bar, the percentage and the speed; otherwise one
// line per step (the log's), never the running figures.
class ConsoleReporter : public install::InstallReporter {
  public:
    ConsoleReporter(Session& session, std::string pluginName);

    void SetPhase(const std::string& text) override;
    void SetPercentText(const std::string& text) override;
    void SetProgress(int position) override;
    void SetDetail(const std::string& text) override;
    void AppendLog(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void NoteFailureCode(std::string_view code) override;

  private:
    void Redraw();
    void EndBar();

    Session& session_;
    std::string pluginName_;
    std::string failureCode_{kFailedCode};
    bool terminal_;
    bool barShown_ = false;
    int position_ = 0;
    std::string percent_;
    std::string detail_;
};

}  // namespace cli
