// The extraction of the Windows build: the entries of the archive, written
// into a DestinationFolder through the files stand-in. (The Linux build walks
// the folder with openat: extract.cpp.)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "destination_folder.h"
#include "extract.h"
#include "extract_common.h"
#include "platform/codepage.h"
#include "platform/files.h"  // path mapping only

namespace archiver {
namespace {

namespace files = platform::files;
using platform::codepage::CodePage;

constexpr std::size_t kBlockSize = 64 * 1024;

// Names without the zip UTF-8 flag, and rar and ustar names, are in the code
// page of the Windows that made the archive; flagged zip, pax tar and 7z names
// are Unicode and read as such.
constexpr const char* kLegacyNameCharset =
    "zip:hdrcharset=CP936,rar:hdrcharset=CP936,tar:hdrcharset=CP936";

std::string ErrorText(archive* reader) {
    const char* error = archive_error_string(reader);
    return error ? error : "read error";
}

// libarchive's wide texts are wchar_t, UTF-16 on Windows.
std::wstring WideFileName(std::string_view utf8) {
    const std::u16string wide = platform::codepage::ToWide(CodePage::Utf8, utf8);
    return std::wstring(wide.begin(), wide.end());
}

// The entry's name in UTF-8, read as wide text.
std::string EntryName(archive_entry* entry) {
    const wchar_t* wide = archive_entry_pathname_w(entry);
    if (wide == nullptr) return {};
    const std::wstring_view text(wide);
    return platform::codepage::FromWide(CodePage::Utf8, std::u16string(text.begin(), text.end()));
}

Reader OpenReader(const std::string& hostPath) {
    Reader reader = NewReader();
    archive_read_set_options(reader.get(), kLegacyNameCharset);
    if (archive_read_open_filename_w(reader.get(), WideFileName(hostPath).c_str(), kBlockSize) !=
        ARCHIVE_OK)
        return nullptr;
    return reader;
}

// The GBK form of a UTF-8 name; nothing when GBK lacks one of its characters.
std::optional<std::string> GbkName(std::string_view utf8) {
    using platform::codepage::FromWide;
    using platform::codepage::ToWide;
    const std::u16string wide = ToWide(CodePage::Utf8, utf8);
    std::string gbk = FromWide(CodePage::Gbk, wide);
    if (ToWide(CodePage::Gbk, gbk) != wide) return std::nullopt;
    return gbk;
}

Outcome Extract(archive* reader, archive_entry* entry, const std::string& name,
                DestinationFolder& destination, std::string& why) {
    const EntryPlan plan = PlanEntry(entry, name, why);
    if (plan.decided) return *plan.decided;
    std::vector<std::string> names;
    for (const std::string& component : plan.components) {
        auto gbk = GbkName(component);
        if (!gbk) {
            why = "its name has characters that code page 936 lacks";
            return Outcome::Failed;
        }
        names.push_back(std::move(*gbk));
    }
    if (plan.isFolder) return destination.Folder(names, why) ? Outcome::Written : Outcome::Failed;
    const std::string fileName = names.back();
    names.pop_back();
    const auto folder = destination.Folder(names, why);
    if (!folder) return Outcome::Failed;
    const DestinationFolder::ReadData read = [reader](char* buffer, std::size_t size,
                                                      std::string& readWhy) -> std::ptrdiff_t {
        const la_ssize_t count = archive_read_data(reader, buffer, size);
        if (count < 0) readWhy = ErrorText(reader);
        return count;
    };
    return destination.File(*folder, fileName, read, why);
}

// The Windows path of a host folder, ending in a separator.
std::string WindowsFolder(std::string hostFolder) {
    if (hostFolder.empty() || (hostFolder.back() != '/' && hostFolder.back() != '\\'))
        hostFolder += '/';
    return files::ToWindowsPath(hostFolder);
}

}  // namespace

ExtractReport ExtractArchive(const std::string& archiveHostPath, const std::string& folderHostPath,
                             bool overwrite) {
    ExtractReport report;
    Reader reader = OpenReader(archiveHostPath);
    if (!reader) {
        report.problems.push_back("cannot open the archive " + archiveHostPath);
        return report;
    }
    const std::string root = WindowsFolder(folderHostPath);
    if (!files::IsDirectory(root)) {
        report.problems.push_back("cannot open the folder " + folderHostPath);
        return report;
    }
    DestinationFolder destination(root, overwrite);
    ForEachEntry(reader.get(), report, [&](archive_entry* entry) {
        const std::string name = EntryName(entry);
        std::string why;
        Record(report, Extract(reader.get(), entry, name, destination, why), name, why);
    });
    return report;
}

}  // namespace archiver
