/*
 * The POSIX side of the error mapping: the last error is errno, access denied is EACCES, errno
 * values are grouped into failure kinds, and descriptions come from strerror_r, re-encoded from
 * UTF-8 to GBK through the wide form.
 */
#include <cerrno>
#include <cstring>

#include "platform/codepage.h"
#include "platform/file_status.h"

namespace platform::files {

int LastSystemCode() { return errno; }

int AccessDeniedCode() { return EACCES; }

FailureKind KindOfSystemCode(int systemCode) {
    switch (systemCode) {
        case EROFS:
            return FailureKind::ReadOnly;
        case EBUSY:
        // ETXTBSY (a running program's file opened for writing) and EAGAIN count as in use
        // alongside EBUSY.
        case ETXTBSY:
        case EAGAIN:
            return FailureKind::InUse;
        case EACCES:
        case EPERM:
            return FailureKind::AccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FailureKind::DiskFull;
        case ENAMETOOLONG:
            return FailureKind::PathTooLong;
        case ENOENT:
        case ENOTDIR:
            return FailureKind::NotFound;
        default:
            return FailureKind::Other;
    }
}

std::string SystemDescription(int systemCode) {
    // Code 0 has no system text, so the description is empty.
    if (systemCode == 0) return {};
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(systemCode, buffer, sizeof buffer);
    using codepage::CodePage;
    return codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, text));
}

}  // namespace platform::files
