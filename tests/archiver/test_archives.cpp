/*
 * Builds small archives for the tests. WriteArchive drives libarchive's writer through SetFormat
 * and then calls AddEntry for each entry in the given order, turning every GBK name and link
 * target into UTF-8 for the writer. WriteStoredRar instead assembles a RAR 4 file byte by byte
 * from little-endian fields and CRC-tagged blocks. Any libarchive call whose result is worse than
 * a warning throws std::runtime_error carrying the writer's own error text, so a test stops at the
 * first bad step.
 */
#include "archiver/test_archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <clocale>
#include <stdexcept>

#include "platform/codepage.h"
#include "testsupport/temp_dir.h"

namespace archivertest {
namespace {

// Warnings are let through, and only results below ARCHIVE_WARN (failed or fatal) throw. A null
// error string from the writer becomes an empty tail after the colon.
void Check(int result, archive* writer, const char* what) {
    if (result < ARCHIVE_WARN)
        throw std::runtime_error(
            std::string(what) + ": " +
            (archive_error_string(writer) ? archive_error_string(writer) : ""));
}

void SetFormat(archive* writer, Format format) {
    switch (format) {
        case Format::ZipUtf8:
            Check(archive_write_set_format_zip(writer), writer, "zip");
            // Names reach the writer as UTF-8 in both zip variants, and hdrcharset only chooses
            // what the headers store, so CP936 here makes the writer store them in code page 936.
            Check(archive_write_set_format_option(writer, "zip", "hdrcharset", "UTF-8"), writer,
                  "zip charset");
            break;
        case Format::ZipGbk:
            Check(archive_write_set_format_zip(writer), writer, "zip");
            Check(archive_write_set_format_option(writer, "zip", "hdrcharset", "CP936"), writer,
                  "zip charset");
            break;
        case Format::SevenZip:
            Check(archive_write_set_format_7zip(writer), writer, "7z");
            break;
        case Format::Tar:
            // The restricted pax format writes plain ustar headers and adds pax extended headers
            // only for entries that need them.
            Check(archive_write_set_format_pax_restricted(writer), writer, "tar");
            break;
        case Format::TarGz:
            Check(archive_write_set_format_pax_restricted(writer), writer, "tar");
            Check(archive_write_add_filter_gzip(writer), writer, "gzip");
            break;
    }
}

void AddEntry(archive* writer, const Entry& item) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, testsupport::Utf8FromGbk(item.name).c_str());
    archive_entry_set_perm(entry, 0644);
    // A fixed mtime makes every archive come out the same for the same entries.
    archive_entry_set_mtime(entry, 1700000000, 0);
    switch (item.kind) {
        case Entry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
            break;
        case Entry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            // Folders replace the 0644 set above with 0755, and a folder gets no size and no data.
            archive_entry_set_perm(entry, 0755);
            break;
        case Entry::Kind::SymbolicLink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink_utf8(entry, testsupport::Utf8FromGbk(item.content).c_str());
            break;
        case Entry::Kind::HardLink:
            // A hard link is a regular-file entry whose hardlink path names the target; its size
            // stays unset and no data follows its header.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink_utf8(entry, testsupport::Utf8FromGbk(item.content).c_str());
            break;
    }
    Check(archive_write_header(writer, entry), writer, "header");
    // Only files carry data, and an empty file writes none, since its header already gave a size
    // of zero.
    if (item.kind == Entry::Kind::File && !item.content.empty())
        archive_write_data(writer, item.content.data(), item.content.size());
    archive_entry_free(entry);
}

// Writes little-endian, so 0x1234 appends the byte 0x34 and then 0x12; bits above the low 16 are
// dropped.
void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// Writes the low half first, so 0x20 becomes the bytes 20 00 00 00.
void Put32(std::string& out, unsigned long value) {
    Put16(out, value & 0xffff);
    Put16(out, (value >> 16) & 0xffff);
}

// Plain zlib CRC-32 over the whole view, starting from 0. The size is cast to uInt, which bounds
// the input length.
unsigned long Crc(std::string_view bytes) {
    return crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

// A RAR 4 block: its CRC (the low half of the CRC-32 of everything after it)
// followed by the rest.
std::string Block(const std::string& afterCrc) {
    std::string block;
    Put16(block, Crc(afterCrc) & 0xffff);
    return block + afterCrc;
}

}  // namespace

Entry File(std::string name, std::string content) {
    return {std::move(name), std::move(content), Entry::Kind::File};
}
Entry Folder(std::string name) { return {std::move(name), {}, Entry::Kind::Folder}; }
Entry SymbolicLink(std::string name, std::string target) {
    return {std::move(name), std::move(target), Entry::Kind::SymbolicLink};
}
Entry HardLink(std::string name, std::string target) {
    return {std::move(name), std::move(target), Entry::Kind::HardLink};
}

void WriteArchive(const std::filesystem::path& path, Format format,
                  const std::vector<Entry>& entries) {
    // The writer converts names from the locale's character set.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    archive* writer = archive_write_new();
    SetFormat(writer, format);
    Check(archive_write_open_filename(writer, path.c_str()), writer, "open");
    for (const Entry& entry : entries) AddEntry(writer, entry);
    Check(archive_write_close(writer), writer, "close");
    archive_write_free(writer);
}

void WriteStoredRar(const std::filesystem::path& path, const std::vector<Entry>& files,
                    bool unicodeNames) {
    // The signature literal contains a NUL, and building a std::string from a C string stops
    // there, so the string holds 6 bytes until resize(7) appends the seventh, a zero.
    std::string out = "Rar!\x1a\x07\x00";
    out.resize(7);
    std::string mainHeader;
    mainHeader += '\x73';
    Put16(mainHeader, 0);   // flags
    // 13 counts the whole main block: 2 CRC bytes added by Block, 1 type byte, then the 2+2+2+4
    // bytes written here.
    Put16(mainHeader, 13);  // header size
    Put16(mainHeader, 0);
    Put32(mainHeader, 0);
    out += Block(mainHeader);
    for (const Entry& file : files) {
        // With the unicode flag the name goes out as UTF-8; without it the GBK bytes are stored as
        // they are.
        const std::string name = unicodeNames ? testsupport::Utf8FromGbk(file.name) : file.name;
        std::string header;
        header += '\x74';
        Put16(header, 0x8000 | (unicodeNames ? 0x0200 : 0));  // data follows; unicode name
        // 32 is the fixed part of a file block: 2 CRC bytes from Block plus 30 written here (1
        // type, 2 flags, 2 size, 4+4 sizes, 1 host, 4 CRC, 4 time, 1 version, 1 method, 2 name
        // length, 4 attributes), so a 5-byte name makes 37.
        Put16(header, static_cast<unsigned>(32 + name.size()));
        Put32(header, file.content.size());  // packed size
        Put32(header, file.content.size());  // unpacked size
        header += '\x02';                    // made on Windows
        Put32(header, Crc(file.content));
        Put32(header, 0x5a210000);  // a DOS time stamp
        header += '\x14';           // version needed: 2.0
        header += '\x30';           // method: stored
        Put16(header, static_cast<unsigned>(name.size()));
        Put32(header, 0x20);  // archive attribute
        header += name;
        // Stored data follows its header directly, which is why the packed and unpacked sizes are
        // equal.
        out += Block(header) + file.content;
    }
    std::string end;
    end += '\x7b';
    // The end block's size of 7 covers just its CRC, type, flags and size fields.
    Put16(end, 0x4000);
    Put16(end, 7);
    out += Block(end);
    testsupport::WriteHostFile(path, out);
}

std::string FormatName(Format format) {
    switch (format) {
        case Format::ZipUtf8:
            return "ZipUtf8";
        case Format::ZipGbk:
            return "ZipGbk";
        case Format::SevenZip:
            return "SevenZip";
        case Format::Tar:
            return "Tar";
        case Format::TarGz:
            return "TarGz";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

}  // namespace archivertest
