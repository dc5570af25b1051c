#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "env/env_entry.h"
#include "platform/processor.h"

// The environment window's list: one environment per tab, the tab texts, the
// selected tab and the current environment, with the rules of adding,
// deleting, renaming and choosing the current one. The window maps its
// controls to it; nothing here needs a window.
namespace env {

// Appended to the tab text of the current environment.
inline constexpr std::string_view CurrentMarker = "(当前)";
// The longest name (in bytes) that the name field puts on a tab.
inline constexpr size_t kMaxTabNameBytes = 25;

class EnvList {
  public:
    // The list as the window opens it: the file's environments in file order,
    // the last flagged one selected and the first flagged one (else the
    // first) current. Without any, one new environment "环境1" of the
    // machine's bitness, current.
    void Open(std::vector<EnvEntry> entries, platform::ProcessorArchitecture architecture);

    const std::vector<EnvEntry>& Entries() const { return entries_; }
    const EnvEntry& Selected() const { return entries_[selected_]; }
    size_t SelectedIndex() const { return selected_; }
    // The current environment: the first one flagged `iscurr`.
    size_t CurrentIndex() const;

    // The tab's text: its label, and CurrentMarker on the current one.
    std::string TabText(size_t index) const;
    std::vector<std::string> TabTexts() const;

    // The user chose a tab; the form then shows its environment.
    void Select(size_t index);

    // The name field's text changed: the selected tab shows it trimmed, the
    // environment keeps it as typed.
    void NameChanged(std::string_view text);
    // The selected tab's label from the name field's text: blanks trimmed and
    // a typed CurrentMarker dropped; an empty or too long name leaves the tab.
    void Rename(std::string_view fieldText);
    // Another field changed: the selected environment takes the raw text.
    void FieldChanged(std::string EnvEntry::*field, std::string_view text);
    void BitChanged(int32_t bit);

    // 增加: a new environment "环境N" of the machine's bitness, not current,
    // appended and selected.
    void Add(platform::ProcessorArchitecture architecture);
    // 删除: removes the selected environment and selects the one before it
    // (the first when it was the first), which becomes current when the
    // removed one was. False, and nothing changes, for the last one left.
    bool Delete();
    // 设为当前: the selected environment becomes the only current one.
    void SetCurrent();
    // Replaces the selected environment (keeping whether it is current).
    void Replace(EnvEntry entry);

    // Labels anew from the names; the first flagged environment (else the
    // first) is current and flagged.
    void RebuildTabs();

    // The first environment that fails validation, or nothing.
    std::optional<size_t> FirstInvalid() const;

  private:
    std::vector<EnvEntry> entries_;
    std::vector<std::string> labels_;  // the tab texts without the marker
    size_t selected_ = 0;
};

}  // namespace env
