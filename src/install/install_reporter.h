#pragma once

#include <string>
#include <string_view>

namespace install {

// Where the install worker reports, from its own thread (the running download
// figures from a helper thread of the worker's, never at the same time as
// another call): the install dialog implements it on its controls. Every call
// returns once the dialog has carried it out. No call comes after the worker
// has returned; how it ended is its InstallOutcome.
// A refused proxy setting is told through the message-box seam
// (support::ShowMessage), as for every catalogue request.
class InstallReporter {
  public:
    virtual ~InstallReporter() = default;

    virtual void SetPhase(const std::string& text) = 0;        // "正在下载..." and on
    virtual void SetPercentText(const std::string& text) = 0;  // "10%"
    virtual void SetProgress(int position) = 0;                // the bar, 0 to 100
    virtual void SetDetail(const std::string& text) = 0;       // address check, speed, result
    virtual void AppendLog(const std::string& text) = 0;       // added to the end of the log
    virtual void ShowMessage(const std::string& text) = 0;     // OK button, warning icon
    // A stable ASCII code of the failure the next ShowMessage tells, for
    // reporters that speak to scripts; windows have no use for it.
    virtual void NoteFailureCode(std::string_view /*code*/) {}
};

}  // namespace install
