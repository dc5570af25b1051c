#include "extract_common.h"

#include "entry_path.h"

namespace archiver {

Reader NewReader() {
    Reader reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_7zip(reader.get());
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    archive_read_support_format_tar(reader.get());
    return reader;
}

void Record(ExtractReport& report, Outcome outcome, const std::string& name,
            const std::string& why) {
    switch (outcome) {
        case Outcome::Written:
            ++report.written;
            break;
        case Outcome::Kept:
            ++report.kept;
            break;
        case Outcome::Skipped:
            ++report.skipped;
            report.problems.push_back("skipped " + name + ": " + why);
            break;
        case Outcome::Refused:
            ++report.refused;
            report.problems.push_back("refused " + name + ": " + why);
            break;
        case Outcome::Failed:
            ++report.failed;
            report.problems.push_back("cannot extract " + name + ": " + why);
            break;
    }
}

namespace {

EntryPlan Decided(Outcome outcome) {
    EntryPlan plan;
    plan.decided = outcome;
    return plan;
}

}  // namespace

EntryPlan PlanEntry(archive_entry* entry, const std::string& name, std::string& why) {
    auto components = SafeEntryComponents(name);
    if (!components) {
        why = "it would land outside the folder or on a device";
        return Decided(Outcome::Refused);
    }
    const bool isFolder = archive_entry_filetype(entry) == AE_IFDIR;
    if (components->empty()) {
        // "./" and the like: the folder itself.
        if (isFolder) return Decided(Outcome::Kept);
        why = "it has no name";
        return Decided(Outcome::Refused);
    }
    // Windows plug-ins have no use for links, and a link, or a chain of
    // them, could lead a later entry or the plug-in itself out of the folder.
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_filetype(entry) == AE_IFLNK) {
        why = "links are not extracted";
        return Decided(Outcome::Skipped);
    }
    if (!isFolder && archive_entry_filetype(entry) != AE_IFREG) {
        why = "it is not a file or folder";
        return Decided(Outcome::Refused);
    }
    EntryPlan plan;
    plan.isFolder = isFolder;
    plan.components = std::move(*components);
    return plan;
}

void ForEachEntry(archive* reader, ExtractReport& report,
                  const std::function<void(archive_entry*)>& extract) {
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(reader, &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            const char* error = archive_error_string(reader);
            report.archiveDamaged = true;
            report.problems.push_back(std::string("the archive is damaged: ") +
                                      (error ? error : "unreadable header"));
            break;
        }
        report.archiveOpened = true;
        extract(entry);
    }
    // An archive that is read to its end without one entry is still a valid one.
    if (!report.archiveDamaged) report.archiveOpened = true;
}

}  // namespace archiver
