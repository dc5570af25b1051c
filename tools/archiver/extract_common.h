#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>
#include <string>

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

}  // namespace archiver
