#pragma once

namespace install {

// How an install ended, and with it the install dialog.
enum class InstallOutcome {
    Installed,  // unpacked and registered: the dialog ends with success
    Aborted,    // cancelled, broken off, or a failed unpack or registration: the dialog
                // ends without success
    Stopped,    // ended after a message only: the dialog stays open on its last texts
};

}  // namespace install
