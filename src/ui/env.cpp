/*
 * Runs the environment dialog around list_, an ::env::EnvList that holds the environments and
 * which one is selected; the window mirrors it through ShowTabs and ShowEntry. Each edit, combo or
 * check change writes straight into the selected entry, while adding, deleting or modifying an
 * entry goes through RebuildTabs. showingEntry_ marks the stretch in which ShowEntry fills the
 * form, so filling the program field then guesses nothing. 确定 normalises the folder fields, then
 * either points at the first invalid environment or saves the list and closes the dialog.
 */
#include "ui/env.h"

#include <optional>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/mirror_settings.h"
#include "env/creo_layout.h"
#include "env/env_store.h"
#include "env/env_validation.h"
#include "platform/processor.h"
#include "support/gbk_text.h"
#include "support/message_box.h"
#include "ui/framework/application.h"
#include "ui/framework/pickers.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {
namespace {

using namespace framework;
using ::env::EnvEntry;
using ::env::EnvField;

// Pairs an edit's control id with the EnvEntry string member that edit holds, so loops can copy
// values both ways through the member pointer.
struct TextField {
    int id;
    std::string EnvEntry::*field;
};

// The edits whose text goes straight into the selected environment, in the
// order the form shows an environment.
const TextField kTextFields[] = {
    {IDC_ENV_MINOR_VERSION, &EnvEntry::vs},     {IDC_ENV_PROGRAM, &EnvEntry::epath},
    {IDC_ENV_VERSION_FOLDER, &EnvEntry::mpath}, {IDC_ENV_START_FOLDER, &EnvEntry::spath},
    {IDC_ENV_ICON, &EnvEntry::ipath},           {IDC_ENV_PLUGIN_FOLDER, &EnvEntry::ppath},
};

// These are the only edits whose text NormalizeFolderFields rewrites; the program and icon edits
// hold files.
const int kFolderFields[] = {IDC_ENV_VERSION_FOLDER, IDC_ENV_START_FOLDER, IDC_ENV_PLUGIN_FOLDER};

// Maps a failing field to the control that should get the focus; a value outside the listed
// enumerators falls through to the name edit.
int ControlOf(EnvField field) {
    switch (field) {
        case EnvField::Name:
            return IDC_ENV_NAME;
        case EnvField::MajorVersion:
            return IDC_ENV_MAJOR_VERSION;
        case EnvField::Program:
            return IDC_ENV_PROGRAM;
        case EnvField::VersionFolder:
            return IDC_ENV_VERSION_FOLDER;
        case EnvField::StartFolder:
            return IDC_ENV_START_FOLDER;
        case EnvField::Icon:
            return IDC_ENV_ICON;
        case EnvField::PluginFolder:
            return IDC_ENV_PLUGIN_FOLDER;
    }
    return IDC_ENV_NAME;
}

}  // namespace

env::env() : Dialog(EnvTemplate()) {
    MapNotify(IDC_ENV_TABS, Notify::SelectionChanged, &env::OnTabChange);
    MapNotify(IDC_ENV_NAME, Notify::TextChanged, &env::OnNameChanged);
    // The major-version combo reports typing and choosing an item as separate events; both
    // handlers write EnvEntry::vb.
    MapNotify(IDC_ENV_MAJOR_VERSION, Notify::EditTextChanged, &env::OnMajorVersionTyped);
    MapNotify(IDC_ENV_MAJOR_VERSION, Notify::SelectionChanged, &env::OnMajorVersionChosen);
    // Each lambda captures its TextField by copy, so every handler keeps its own id and member
    // after the loop ends.
    for (const TextField& f : kTextFields) {
        // The program edit is left out here because it gets its own handler below, which also
        // guesses the other fields.
        if (f.id == IDC_ENV_PROGRAM) continue;
        MapNotify(f.id, Notify::TextChanged,
                  [this, f](const Notification&) { OnFieldChanged(f.id, f.field); });
    }
    MapNotify(IDC_ENV_PROGRAM, Notify::TextChanged, &env::OnProgramChanged);
    // Both radio buttons share one handler, and that handler reads only the 32-bit box.
    MapCommand(IDC_ENV_BIT32, &env::OnBitClicked);
    MapCommand(IDC_ENV_BIT64, &env::OnBitClicked);
    MapCommand(IDC_ENV_BROWSE_PROGRAM, &env::OnBrowseProgram);
    MapCommand(IDC_ENV_BROWSE_ICON, &env::OnBrowseIcon);
    MapCommand(IDC_ENV_BROWSE_VERSION_FOLDER,
               [this] { OnBrowseFolder(IDC_ENV_VERSION_FOLDER, "请选择版本文件夹"); });
    MapCommand(IDC_ENV_BROWSE_START_FOLDER,
               [this] { OnBrowseFolder(IDC_ENV_START_FOLDER, "请选择起始位置文件夹"); });
    MapCommand(IDC_ENV_BROWSE_PLUGIN_FOLDER,
               [this] { OnBrowseFolder(IDC_ENV_PLUGIN_FOLDER, "请选择插件安装位置文件夹"); });
    MapCommand(IDC_ENV_RENAME, &env::OnRename);
    MapCommand(IDC_ENV_ADD, &env::OnAdd);
    MapCommand(IDC_ENV_DELETE, &env::OnDelete);
    MapCommand(IDC_ENV_SET_CURRENT, &env::OnSetCurrent);
    MapCommand(IDC_ENV_MODIFY, &env::OnModify);
}

bool env::OnInitDialog() {
    Dialog::OnInitDialog();
    // The combo is filled before the first ShowEntry, so the entry's major version is set into a
    // combo that already has its items.
    FillMajorVersions();
    list_.Open(::env::EnvStore::Load(), platform::NativeProcessorArchitecture());
    RebuildTabs();
    return true;
}

void env::FillMajorVersions() {
    std::vector<std::string> names;
    // The request blocks: the windows behind stay painted meanwhile.
    // A seat that uses a mirror folder asks no server.
    if (!catalog::ReadMirrorSettings().folder.empty())
        names = catalog::CatalogApi::KnownCreoVersions();
    else
        RunWhileBusy([&] { names = catalog::CatalogApi::GetCreoVersion(catalog::Catalogue()); });
    // An empty result leaves the combo with no items, but a version can still be typed into its
    // edit field.
    for (const std::string& name : names) ComboAdd(IDC_ENV_MAJOR_VERSION, name);
}

void env::ShowTabs() {
    const std::vector<std::string> texts = list_.TabTexts();
    // Tabs are rebuilt only when the count differs; otherwise only texts that changed are set, so
    // a name keystroke, which calls this method, touches just one tab.
    if (static_cast<size_t>(TabCount(IDC_ENV_TABS)) != texts.size()) {
        TabDeleteAll(IDC_ENV_TABS);
        for (size_t i = 0; i < texts.size(); ++i)
            TabInsert(IDC_ENV_TABS, static_cast<int>(i), texts[i]);
    } else {
        for (size_t i = 0; i < texts.size(); ++i)
            if (TabText(IDC_ENV_TABS, static_cast<int>(i)) != texts[i])
                TabSetText(IDC_ENV_TABS, static_cast<int>(i), texts[i]);
    }
    // The selection is set last, after any inserts that may have moved it.
    TabSelect(IDC_ENV_TABS, static_cast<int>(list_.SelectedIndex()));
}

// The entry is taken by value, so the field events each SetItemText may raise, which write into
// list_, cannot change the entry being read.
void env::ShowEntry(EnvEntry entry) {
    // OnProgramChanged reads this flag; while it is set, the program text comes from a stored
    // entry and no folder or icon is guessed.
    showingEntry_ = true;
    SetItemText(IDC_ENV_NAME, entry.name);
    for (const TextField& f : kTextFields) SetItemText(f.id, entry.*f.field);
    // The major version is set apart from the loop because its combo is not in kTextFields.
    SetItemText(IDC_ENV_MAJOR_VERSION, entry.vb);
    SetCheck(IDC_ENV_BIT32, entry.bit == 32);
    // Any bit value other than 32, for example 0 or 64, shows as 64-bit.
    SetCheck(IDC_ENV_BIT64, entry.bit != 32);
    showingEntry_ = false;
}

void env::RebuildTabs() {
    list_.RebuildTabs();
    ShowTabs();
    ShowEntry(list_.Selected());
}

void env::OnTabChange() {
    const int index = TabSelected(IDC_ENV_TABS);
    // When no tab is selected (-1), the list keeps its current selection and the form is left as
    // it is.
    if (index < 0) return;
    list_.Select(static_cast<size_t>(index));
    ShowTabs();
    ShowEntry(list_.Selected());
}

void env::OnNameChanged() {
    list_.NameChanged(GetItemText(IDC_ENV_NAME));
    ShowTabs();
}

void env::OnRename() {
    list_.Rename(GetItemText(IDC_ENV_NAME));
    ShowTabs();
}

void env::OnMajorVersionTyped() {
    list_.FieldChanged(&EnvEntry::vb, GetItemText(IDC_ENV_MAJOR_VERSION));
}

void env::OnMajorVersionChosen() {
    const int item = ComboSelected(IDC_ENV_MAJOR_VERSION);
    // If no item is chosen (-1), the major version is stored as empty.
    list_.FieldChanged(&EnvEntry::vb,
                       item < 0 ? std::string() : ComboItemText(IDC_ENV_MAJOR_VERSION, item));
}

void env::OnFieldChanged(int id, std::string EnvEntry::*field) {
    list_.FieldChanged(field, GetItemText(id));
}

void env::OnProgramChanged() {
    const std::string program = GetItemText(IDC_ENV_PROGRAM);
    list_.FieldChanged(&EnvEntry::epath, program);
    if (!showingEntry_) FillFromProgram(program);
}

void env::FillFromProgram(const std::string& program) {
    // Only an empty field is filled, and only with a non-empty guess, so a folder or icon the user
    // typed is never replaced.
    if (GetItemText(IDC_ENV_VERSION_FOLDER).empty()) {
        const std::string folder = ::env::GuessVersionFolder(program);
        if (!folder.empty()) SetItemText(IDC_ENV_VERSION_FOLDER, folder);
    }
    if (GetItemText(IDC_ENV_ICON).empty()) {
        const std::string icon = ::env::GuessIconFile(program);
        if (!icon.empty()) SetItemText(IDC_ENV_ICON, icon);
    }
}

// Any state in which the 32-bit box is unchecked counts as 64.
void env::OnBitClicked() { list_.BitChanged(IsChecked(IDC_ENV_BIT32) ? 32 : 64); }

void env::OnBrowseProgram() {
    const std::optional<std::string> file =
        ChooseFileToOpen("应用程序(*.exe)|*.exe|", ".exe", "parametric.exe");
    if (file) SetItemText(IDC_ENV_PROGRAM, *file);
}

void env::OnBrowseIcon() {
    const std::optional<std::string> file =
        ChooseFileToOpen("图标文件(*.ico)|*.ico|", ".ico", "parametric.ico");
    if (file) SetItemText(IDC_ENV_ICON, *file);
}

void env::OnBrowseFolder(int fieldId, const char* title) {
    const std::optional<std::string> folder = ChooseFolder(title);
    // A cancelled chooser or an empty path leaves the field unchanged; a chosen folder is written
    // with a trailing separator added.
    if (folder && !folder->empty()) SetItemText(fieldId, support::WithTrailingSeparator(*folder));
}

void env::OnAdd() {
    list_.Add(platform::NativeProcessorArchitecture());
    RebuildTabs();
}

void env::OnDelete() {
    // Delete reports whether an entry was removed; tabs and form are rebuilt only in that case.
    if (list_.Delete()) RebuildTabs();
}

void env::OnSetCurrent() {
    list_.SetCurrent();
    // Only tab texts and selection can change here, so the form is not redrawn.
    ShowTabs();
}

void env::OnModify() {
    // Normalising happens first, so the form read next, the validation and the replaced entry all
    // see the same folder paths.
    NormalizeFolderFields();
    const EnvEntry entry = ::env::ReadForm(Form());
    // On invalid input list_ is left untouched, and the messages ValidateEnvironment shows are all
    // the user gets.
    if (!::env::ValidateEnvironment(entry, ::env::Messages::Shown)) return;
    list_.Replace(entry);
    // The rebuild is needed because a replaced entry may carry a new name and so a new tab text.
    RebuildTabs();
}

// Unlike OnModify, this validates what the list holds rather than the form. The first invalid
// environment is selected and its problem shown, focus moves to its first failing field, and the
// dialog stays open.
void env::OnOK() {
    NormalizeFolderFields();
    if (const std::optional<size_t> invalid = list_.FirstInvalid()) {
        list_.Select(*invalid);
        // The tab is selected before the message appears, so the message box shows over the
        // environment it concerns.
        ShowTabs();
        const EnvEntry entry = list_.Selected();
        ::env::ValidateEnvironment(entry, ::env::Messages::Shown);
        // The rebuild puts the invalid entry into the form before the focus moves to its field.
        RebuildTabs();
        if (const std::optional<EnvField> field = ::env::FirstFailingField(entry))
            SetFocusTo(ControlOf(*field));
        return;
    }
    // A failed save keeps the dialog open with the list intact, so the user can try again.
    if (!::env::EnvStore::Save(list_.Entries())) {
        support::ShowMessage("环境设置保存失败！");
        return;
    }
    EndDialog(IDOK);
}

void env::NormalizeFolderFields() {
    for (int id : kFolderFields) {
        const std::string text = GetItemText(id);
        const std::string folder = ::env::NormalizeFolderField(text);
        // Only changed texts are written back, so a field that is already normal raises no change
        // event.
        if (folder != text) SetItemText(id, folder);
    }
}

::env::EnvForm env::Form() const {
    ::env::EnvForm form;
    form.name = GetItemText(IDC_ENV_NAME);
    form.vb = GetItemText(IDC_ENV_MAJOR_VERSION);
    const int item = ComboSelected(IDC_ENV_MAJOR_VERSION);
    // An empty combo text falls back to the selected item, e.g. a blank edit field with item 2
    // selected gives item 2's text.
    if (form.vb.empty() && item >= 0) form.vb = ComboItemText(IDC_ENV_MAJOR_VERSION, item);
    form.vs = GetItemText(IDC_ENV_MINOR_VERSION);
    // Same rule as OnBitClicked: an unchecked 32-bit box means 64.
    form.bit = IsChecked(IDC_ENV_BIT32) ? 32 : 64;
    form.epath = GetItemText(IDC_ENV_PROGRAM);
    form.mpath = GetItemText(IDC_ENV_VERSION_FOLDER);
    form.spath = GetItemText(IDC_ENV_START_FOLDER);
    form.ipath = GetItemText(IDC_ENV_ICON);
    form.ppath = GetItemText(IDC_ENV_PLUGIN_FOLDER);
    return form;
}

}  // namespace ui
