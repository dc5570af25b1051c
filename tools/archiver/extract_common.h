#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extract.h"
#include "extract_outcome.h"

namespace archiver {

// What the extraction on each system shares: the reading of the entries.

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

// A reader of the formats plug-ins come in (zip, 7z, rar, tar), plain or
// compressed, not yet opened.
Reader NewReader();

// Hands every entry of the open archive to `extract`, in order, and notes in
// the report whether the archive was read to its end.
void ForEachEntry(archive* reader, ExtractReport& report,
                  const std::function<void(archive_entry*)>& extract);

// What is to be done with one entry: a folder or a file to make at
// `components` (the entry's name, checked), or its outcome decided already
// (the folder itself kept; a link skipped; a name or kind refused).
struct EntryPlan {
    std::optional<Outcome> decided;
    bool isFolder = false;
    std::vector<std::string> components;
};

// Checks the entry named `name` (UTF-8); `why` says why when it is decided
// as anything but kept.
EntryPlan PlanEntry(archive_entry* entry, const std::string& name, std::string& why);

}  // namespace archiver
