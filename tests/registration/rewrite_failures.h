#pragma once

#include <functional>
#include <string>

#include "registration_test_support.h"

namespace registration::testing {

// Every edit of a registration file, run where rewriting it fails.
class RewriteFailures : public RegistrationFolder {
  protected:
    // Runs each edit of r.dat (a UTF-16 file holding block "a") inside
    // `failing`, which makes the rewrite fail and then calls the edit, and
    // expects each edit to answer false and to leave r.dat as it was, the
    // other file qvxreg.dat empty and no temporary file behind.
    void ExpectEveryEditToFailCleanly(
        const std::string& how, const std::function<bool(const std::function<bool()>&)>& failing);
};

}  // namespace registration::testing
