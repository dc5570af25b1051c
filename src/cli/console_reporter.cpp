/*
 * Turns an install's reports into lines on standard error. Whether standard error is a terminal is
 * checked once, at construction, and that decides the mode for the reporter's whole life. On a
 * terminal, one line is rewritten in place as a bar; EndBar closes it with a newline before any
 * other text is written, so the next text does not land on the bar. Failures go to Fail with the
 * most recently noted code.
 */
#include "cli/console_reporter.h"

#include "cli/output.h"
#include "platform/console.h"

namespace cli {
namespace {

using platform::console::Stream;

constexpr int kBarWidth = 30;

// The log's texts begin with "\r\n"; the line is what follows.
std::string WithoutLineBreaks(const std::string& text) {
    std::string line;
    // Every CR and LF is dropped, not just the leading pair: "\r\nabc" gives "abc".
    for (char c : text)
        if (c != '\r' && c != '\n') line += c;
    return line;
}

}  // namespace

ConsoleReporter::ConsoleReporter(Session& session, std::string pluginName)
    : session_(session),
      pluginName_(std::move(pluginName)),
      terminal_(platform::console::IsTerminal(Stream::Error)) {}

void ConsoleReporter::SetPhase(const std::string& text) {
    if (!terminal_) return;  // elsewhere the log names every step
    EndBar();
    WriteError(pluginName_ + ": " + text);
}

void ConsoleReporter::SetPercentText(const std::string& text) {
    percent_ = text;
    Redraw();
}

// No redraw here; the new position appears at the next percent or detail update.
void ConsoleReporter::SetProgress(int position) { position_ = position; }

void ConsoleReporter::SetDetail(const std::string& text) {
    detail_ = text;
    Redraw();
}

void ConsoleReporter::AppendLog(const std::string& text) {
    const std::string line = WithoutLineBreaks(text);
    if (line.empty() || terminal_) return;  // a terminal shows the phases and the bar
    WriteError(pluginName_ + ": " + line);
}

void ConsoleReporter::ShowMessage(const std::string& text) {
    EndBar();
    Fail(session_, pluginName_ + ": " + text, failureCode_);
    // Resetting the code keeps a later message without its own code from reusing this one.
    failureCode_ = kFailedCode;
}

void ConsoleReporter::NoteFailureCode(std::string_view code) { failureCode_ = code; }

void ConsoleReporter::Redraw() {
    if (!terminal_) return;
    // Integer arithmetic on a position out of 100: position 50 gives 50*30/100 = 15 '#' and 15
    // spaces.
    const int filled = position_ * kBarWidth / 100;
    // "\r" returns to the start of the line, and "\x1b[K" erases whatever a longer earlier draw
    // left beyond the new end.
    const std::string bar = "\r[" + std::string(filled, '#') +
                            std::string(kBarWidth - filled, ' ') + "] " + percent_ + "  " +
                            detail_ + "\x1b[K";
    platform::console::WriteText(Stream::Error, bar);
    barShown_ = true;
}

void ConsoleReporter::EndBar() {
    if (!barShown_) return;
    platform::console::WriteText(Stream::Error, "\n");
    barShown_ = false;
}

}  // namespace cli
