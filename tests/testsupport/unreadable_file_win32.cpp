/*
 * Makes the unreadable file on Windows by writing a small file and keeping it open for reading
 * without read sharing, so other opens for reading fail while the object lives. Untouched compares
 * the volume and file index of a new handle to the path with those of the held handle.
 */
#include <windows.h>

#include <stdexcept>

#include "testsupport/temp_dir.h"
#include "testsupport/unreadable_file.h"

namespace testsupport {

namespace {

// The identity of a file: its volume and its index on the volume.
bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

UnreadableFile::UnreadableFile(const std::filesystem::path& path) : path_(path) {
    WriteHostFile(path, "NAME held\r\nEND\r\n");
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + Utf8(path));
    // CloseHandle runs when the object goes, which frees the file.
    holder_ = std::shared_ptr<void>(handle, CloseHandle);
}

bool UnreadableFile::Untouched() const {
    // Opening for no access at all is allowed beside the holder.
    HANDLE current =
        CreateFileW(path_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // A deleted or unopenable path counts as touched.
    if (current == INVALID_HANDLE_VALUE) return false;
    const bool same = SameFile(current, holder_.get());
    CloseHandle(current);
    return same;
}

}  // namespace testsupport
