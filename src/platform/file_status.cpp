/*
 * Turns system error codes into Status values and names failure kinds for scripts. FailureOf
 * classifies a code with the platform's KindOfSystemCode; for access denied it then checks the
 * path's attributes, so a read-only file gives ReadOnly. LastSystemFailure feeds FailureOf the
 * last error code.
 */
#include "platform/file_status.h"

#include "platform/files.h"

namespace platform::files {

Status FailureOf(int systemCode, std::string_view path) {
    FailureKind kind = KindOfSystemCode(systemCode);
    // Windows answers "access denied" for a read-only file; so does this
    // layer's own read-only rule.
    if (kind == FailureKind::AccessDenied) {
        const auto attributes = GetAttributes(path);
        // When the attributes cannot be read, the kind stays AccessDenied.
        if (attributes && attributes->readOnly) kind = FailureKind::ReadOnly;
    }
    return Status(kind, systemCode, path);
}

Status LastSystemFailure(std::string_view path) { return FailureOf(LastSystemCode(), path); }

std::string_view FailureCode(FailureKind kind) {
    switch (kind) {
        case FailureKind::ReadOnly:
            return "read-only";
        case FailureKind::InUse:
            return "in-use";
        case FailureKind::AccessDenied:
            return "access-denied";
        case FailureKind::DiskFull:
            return "disk-full";
        case FailureKind::PathTooLong:
            return "path-too-long";
        case FailureKind::NotFound:
            return "not-found";
        case FailureKind::Other:
            break;
    }
    return "other";
}

}  // namespace platform::files
