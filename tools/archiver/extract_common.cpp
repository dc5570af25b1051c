#include "extract_common.h"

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
