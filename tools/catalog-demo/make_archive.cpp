// Build-time tool: packs a fixture folder into one of the archive formats the
// demo catalogue serves.
//
//   catalog-demo-archive zip|7z|tar.gz SOURCE_FOLDER OUTPUT_FILE
//
// The zip stores entry names in GBK without the UTF-8 flag, as Chinese Windows
// zip programs do; 7z stores UTF-16 names, tar.gz UTF-8 names. Entries are
// sorted and carry a fixed time, so the archives are the same on every build.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr time_t kFixedTime = 1683162000;  // 2023-05-04 01:00:00 UTC

bool Configure(archive* writer, const std::string& format) {
    if (format == "zip")
        return archive_write_set_format_zip(writer) == ARCHIVE_OK &&
               archive_write_set_options(writer, "zip:hdrcharset=CP936") == ARCHIVE_OK;
    if (format == "7z") return archive_write_set_format_7zip(writer) == ARCHIVE_OK;
    if (format == "tar.gz")
        return archive_write_set_format_pax_restricted(writer) == ARCHIVE_OK &&
               archive_write_add_filter_gzip(writer) == ARCHIVE_OK;
    return false;
}

std::vector<fs::path> SortedEntries(const fs::path& root) {
    std::vector<fs::path> entries;
    for (const auto& item : fs::recursive_directory_iterator(root))
        entries.push_back(fs::relative(item.path(), root));
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool AddEntry(archive* writer, const fs::path& root, const fs::path& relative) {
    const fs::path full = root / relative;
    const bool directory = fs::is_directory(full);
    std::string content;
    if (!directory) {
        std::ifstream in(full, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, relative.generic_string().c_str());
    archive_entry_set_filetype(entry, directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, directory ? 0755 : 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
    archive_entry_set_mtime(entry, kFixedTime, 0);
    bool ok = archive_write_header(writer, entry) == ARCHIVE_OK;
    if (ok && !content.empty())
        ok = archive_write_data(writer, content.data(), content.size()) ==
             static_cast<la_ssize_t>(content.size());
    archive_entry_free(entry);
    if (!ok) std::fprintf(stderr, "%s: %s\n", full.c_str(), archive_error_string(writer));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s zip|7z|tar.gz SOURCE_FOLDER OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    // Entry names on disk are UTF-8; libarchive converts from the locale's charset.
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) std::setlocale(LC_ALL, "en_US.UTF-8");
    const std::string format = argv[1];
    const fs::path root = argv[2];
    const std::string output = argv[3];

    archive* writer = archive_write_new();
    bool ok = Configure(writer, format) &&
              archive_write_open_filename(writer, output.c_str()) == ARCHIVE_OK;
    if (!ok) std::fprintf(stderr, "%s: %s\n", output.c_str(), archive_error_string(writer));
    if (ok)
        for (const fs::path& relative : SortedEntries(root))
            if (!(ok = AddEntry(writer, root, relative))) break;
    if (archive_write_close(writer) != ARCHIVE_OK) ok = false;
    archive_write_free(writer);
    if (!ok) std::remove(output.c_str());
    return ok ? 0 : 1;
}
