#pragma once

#include <string>
#include <vector>

namespace archiver {

struct ExtractReport {
    bool archiveOpened = false;   // the archive could be opened and recognised
    bool archiveDamaged = false;  // reading stopped before the end of the archive
    int written = 0;              // files and folders created or replaced
    int kept = 0;                 // existing files left alone (no overwrite asked)
    int skipped = 0;              // symbolic and hard links, which are never extracted
    int refused = 0;  // entries that would land outside the folder, or of a kind not extracted
    int failed = 0;   // entries that could not be written
    std::vector<std::string> problems;  // one line per skipped, refused or failed entry (UTF-8)

    bool Complete() const {
        return archiveOpened && !archiveDamaged && refused == 0 && failed == 0;
    }
};

// Extracts every entry of the archive at `archiveHostPath` (zip, 7z, rar, tar,
// also compressed tar) with its path into the existing folder
// `folderHostPath`. Nothing is ever created outside that folder: entries
// that would land elsewhere are refused, link entries are skipped, no existing
// link below the folder is followed (an entry whose path passes through one is
// refused), and a file appears under its name only once it is written whole.
// Host paths are UTF-8. Linux walks the folder with openat (extract.cpp); the
// Windows build goes through the files stand-in (extract_portable.cpp).
ExtractReport ExtractArchive(const std::string& archiveHostPath, const std::string& folderHostPath,
                             bool overwrite);

}  // namespace archiver
