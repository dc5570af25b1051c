#pragma once

#include <string>
#include <vector>

namespace archiver {

struct ExtractReport {
    bool archiveOpened = false;   // the archive could be opened and recognised
    bool archiveDamaged = false;  // reading stopped before the end of the archive
    int written = 0;              // files, folders and links created or replaced
    int kept = 0;                 // existing files left alone (no overwrite asked)
    int refused = 0;  // entries that would land outside the folder, or of a kind not extracted
    int failed = 0;   // entries that could not be written
    std::vector<std::string> problems;  // one line per refused or failed entry (UTF-8)

    bool Complete() const {
        return archiveOpened && !archiveDamaged && refused == 0 && failed == 0;
    }
};

// Extracts every entry of the archive at `archiveHostPath` (zip, 7z, rar, tar,
// also compressed tar) with its path into the existing folder
// `folderHostPath`. Nothing is ever created outside that folder: entries
// that would land elsewhere are refused, no existing link below the folder is
// followed, and a file appears under its name only once it is written whole.
ExtractReport ExtractArchive(const std::string& archiveHostPath, const std::string& folderHostPath,
                             bool overwrite);

}  // namespace archiver
