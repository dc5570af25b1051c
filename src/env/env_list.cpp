/*
 * Models the environment window. `entries_` holds the environments, `labels_` holds the tab labels
 * in parallel, and `selected_` is the tab the form shows. The current environment is not stored
 * separately; it is the first entry flagged `iscurr`, and RebuildTabs forces that flag on. Open,
 * Add, Delete and Replace all end in RebuildTabs, which relabels from the names and clamps the
 * selection. The field handlers write into the selected entry, while Rename changes only a label.
 */
#include "env/env_list.h"

#include <algorithm>
#include <utility>

#include "env/env_form.h"
#include "env/env_validation.h"

namespace env {
namespace {

// Blanks never occur as the second byte of a GBK character.
std::string_view TrimmedBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // A text of blanks only gives an empty view, which Rename ignores.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The marker's last byte, ')', is never the second byte of a GBK character,
// so a byte comparison finds it.
std::string_view WithoutMarker(std::string_view name) {
    // Only one trailing marker is removed: "X(当前)(当前)" becomes "X(当前)".
    if (name.ends_with(CurrentMarker)) name.remove_suffix(CurrentMarker.size());
    return name;
}

std::optional<size_t> LastFlagged(const std::vector<EnvEntry>& entries) {
    // This walks backwards so the last flagged entry wins. Open selects it, while CurrentIndex
    // takes the first, so with two flagged entries the selected tab can differ from the current
    // one.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].iscurr != 0) return i;
    return std::nullopt;
}

}  // namespace

void EnvList::Open(std::vector<EnvEntry> entries, platform::ProcessorArchitecture architecture) {
    entries_ = std::move(entries);
    labels_.clear();
    selected_ = 0;
    if (entries_.empty()) {
        // An empty file still gives one tab: Add makes "环境1", and RebuildTabs flags it as current.
        Add(architecture);
        return;
    }
    selected_ = LastFlagged(entries_).value_or(0);
    RebuildTabs();
}

size_t EnvList::CurrentIndex() const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].iscurr != 0) return i;
    // Open and Delete never leave the list empty, so index 0 exists.
    return 0;
}

std::string EnvList::TabText(size_t index) const {
    std::string text = labels_[index];
    if (index == CurrentIndex()) text += CurrentMarker;
    return text;
}

std::vector<std::string> EnvList::TabTexts() const {
    std::vector<std::string> texts;
    for (size_t i = 0; i < entries_.size(); ++i) texts.push_back(TabText(i));
    return texts;
}

void EnvList::Select(size_t index) {
    if (index >= entries_.size()) return;
    selected_ = index;
    // The label follows the stored name again; a name that is empty or too long leaves the old
    // label.
    Rename(entries_[selected_].name);
}

void EnvList::NameChanged(std::string_view text) {
    Rename(text);
    // The tab shows the trimmed name while the entry keeps the untrimmed text; a name over the
    // limit reaches only the entry until RebuildTabs copies the names.
    entries_[selected_].name = std::string(text);
}

void EnvList::Rename(std::string_view fieldText) {
    const std::string_view name = WithoutMarker(TrimmedBlanks(fieldText));
    // The limit counts bytes: 13 two-byte GBK characters are 26 bytes and are refused.
    if (name.empty() || name.size() > kMaxTabNameBytes) return;
    labels_[selected_] = std::string(name);
}

// A pointer to member lets one handler serve every text field, as in
// FieldChanged(&EnvEntry::epath, text).
void EnvList::FieldChanged(std::string EnvEntry::*field, std::string_view text) {
    entries_[selected_].*field = std::string(text);
}

void EnvList::BitChanged(int32_t bit) { entries_[selected_].bit = bit; }

void EnvList::Add(platform::ProcessorArchitecture architecture) {
    // The size before the push numbers the new name, so a third environment is "环境3"; ReadForm
    // leaves it not current.
    entries_.push_back(ReadForm(FreshForm(entries_.size(), architecture)));
    labels_.push_back(entries_.back().name);
    selected_ = entries_.size() - 1;
    RebuildTabs();
}

bool EnvList::Delete() {
    if (entries_.size() <= 1) return false;
    // This is computed before the erase, because the indices shift afterwards.
    const bool wasCurrent = selected_ == CurrentIndex();
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(selected_));
    labels_.erase(labels_.begin() + static_cast<std::ptrdiff_t>(selected_));
    // Deleting index 2 of 4 selects index 1; deleting index 0 keeps 0, which is now the former
    // second entry.
    if (selected_ > 0) --selected_;
    // Without this, no flag would remain and RebuildTabs would make the first entry current
    // instead of the neighbour.
    if (wasCurrent) entries_[selected_].iscurr = 1;
    RebuildTabs();
    return true;
}

void EnvList::SetCurrent() {
    for (EnvEntry& entry : entries_) entry.iscurr = 0;
    entries_[selected_].iscurr = 1;
}

void EnvList::Replace(EnvEntry entry) {
    // Currency is taken from the list, not from `entry`, so a replacement built by ReadForm
    // (iscurr 0) keeps the tab current.
    entry.iscurr = selected_ == CurrentIndex() ? 1 : 0;
    entries_[selected_] = std::move(entry);
    RebuildTabs();
}

void EnvList::RebuildTabs() {
    labels_.clear();
    for (const EnvEntry& entry : entries_) labels_.push_back(entry.name);
    // This guarantees a flag: with none set, CurrentIndex gives 0 and entry 0 is flagged. It needs
    // a non-empty list.
    entries_[CurrentIndex()].iscurr = 1;
    selected_ = std::min(selected_, entries_.size() - 1);
    // The form shows the selected environment, and its name field renames its tab.
    Rename(entries_[selected_].name);
}

std::optional<size_t> EnvList::FirstInvalid() const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!ValidateEnvironment(entries_[i], Messages::Quiet)) return i;
    return std::nullopt;
}

}  // namespace env
