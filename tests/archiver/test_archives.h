#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Small archives written for the tests with libarchive's writer.
namespace archivertest {

enum class Format {
    ZipUtf8,  // names stored as UTF-8 with the zip UTF-8 flag
    ZipGbk,   // names stored in code page 936 without the flag, as Chinese Windows tools do
    SevenZip,
    Tar,
    TarGz,
};

struct Entry {
    enum class Kind { File, Folder, SymbolicLink, HardLink };
    std::string name;     // GBK, as every text of the program; stored as the format wants
    std::string content;  // file data, or the target of a link (GBK)
    Kind kind = Kind::File;
};

Entry File(std::string name, std::string content);
Entry Folder(std::string name);
Entry SymbolicLink(std::string name, std::string target);
Entry HardLink(std::string name, std::string target);

void WriteArchive(const std::filesystem::path& path, Format format,
                  const std::vector<Entry>& entries);

// A RAR 4 archive of stored (uncompressed) files, built byte by byte since
// libarchive reads but does not write RAR. `unicodeNames` marks the names as
// UTF-8 (the RAR unicode flag); otherwise they are stored in code page 936.
void WriteStoredRar(const std::filesystem::path& path, const std::vector<Entry>& files,
                    bool unicodeNames);

std::string FormatName(Format format);

}  // namespace archivertest
