/*
 * Turns one reading of the registration files, together with the catalogue's records, into the
 * manager's rows. ReadRegisteredRows resolves every block name against a single snapshot. The
 * other functions judge one entry beside its record: whether it is asked of the catalogue, whether
 * the record is recognised, its state and its nine column texts. StateOf alone decides the state,
 * which gives both the status text and the upgrade decision.
 */
#include "manager/rows.h"

#include "registration/registration_snapshot.h"
#include "support/size_text.h"

namespace manager {

std::string_view ManagerSetupMessage(registration::RegistrationSetup setup) {
    switch (setup) {
        case registration::RegistrationSetup::Ready:
            // Ready gives an empty view, meaning there is no message to end the refresh with.
            return {};
        case registration::RegistrationSetup::MissingConfigPro:
            return kManagerNoConfigProMessage;
        case registration::RegistrationSetup::MissingRegistrationFile:
            return kManagerNoRegistrationFileMessage;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

RegisteredRows ReadRegisteredRows(std::string_view startDirectory) {
    RegisteredRows rows;
    std::vector<std::string> files;
    rows.setup = registration::InspectRegistrationFiles(startDirectory, files);
    // When the test fails, names and entries stay empty and no registration file is opened.
    if (rows.setup != registration::RegistrationSetup::Ready) return rows;
    // One snapshot, so every name and its entry come from the same reading of the files.
    const registration::RegistrationSnapshot snapshot(files);
    rows.names = snapshot.AllBlockNames();
    rows.entries.reserve(rows.names.size());
    // One entry per name, duplicates included, so entries[i] lines up with names[i].
    for (const std::string& name : rows.names) {
        registration::RegistrationEntry entry;
        snapshot.FindEntry(name, entry);
        rows.entries.push_back(std::move(entry));
    }
    return rows;
}

bool HasCatalogueInstance(const registration::RegistrationEntry& entry) {
    // An id of 0 or below means the block did not come from the catalogue.
    return entry.instance_id >= 1;
}

bool IsRecognisedRecord(const catalog::PluginRecord& record) { return record.plugin_id > 0; }

RowState StateOf(const registration::RegistrationEntry& entry,
                 const catalog::PluginRecord& record) {
    // Compared as texts: "1.10" against "1.9" counts as Upgradable, as does an older catalogue
    // version; an empty side skips to the disabled test.
    if (!record.version_no.empty() && !entry.revision.empty() &&
        record.version_no != entry.revision)
        return RowState::Upgradable;
    // The entry was found in the same reading the status would read again.
    const bool found = !entry.startup.empty();
    // A block without a startup counts as not found, so its delay_start is ignored: an empty
    // startup with delay_start true gives Plain.
    return found && entry.delay_start ? RowState::Disabled : RowState::Plain;
}

std::string_view StateText(RowState state) {
    switch (state) {
        case RowState::Upgradable:
            return kUpgradableText;
        case RowState::Disabled:
            return kDisabledText;
        case RowState::Plain:
            break;
    }
    return {};
}

std::string StatusText(const registration::RegistrationEntry& entry,
                       const catalog::PluginRecord& record) {
    return std::string(StateText(StateOf(entry, record)));
}

ManagerRowTexts RowTexts(std::size_t index, const registration::RegistrationEntry& entry,
                         const catalog::PluginRecord& record) {
    // Numbers count from 1 (index 0 shows "1"); the status text must stay last to match
    // kManagerStatusColumn.
    return {std::to_string(index + 1),
            record.qun_desc,
            record.plugin_desc,
            entry.name,
            record.version_no,
            entry.revision,
            std::to_string(record.plugin_heart),
            support::FormatSizeText(record.attachment_size),
            StatusText(entry, record)};
}

}  // namespace manager
