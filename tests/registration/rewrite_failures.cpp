/*
 * Runs each registration-file edit against a freshly written UTF-16 r.dat and an empty qvxreg.dat,
 * always inside the caller's `failing` wrapper, which makes the rewrite fail. After each edit it
 * checks that the edit reported failure, that both files keep their bytes, and that only .dat
 * files remain in the folder. kEdits pairs a label with a lambda over the two Windows paths, so
 * every kind of edit goes through the same setup and checks.
 */
#include "rewrite_failures.h"

#include <filesystem>
#include <vector>

#include "registration/registration_file.h"

namespace registration::testing {

namespace {

namespace RF = RegistrationFile;
using Files = std::vector<std::string>;

// The replacement block "a": its STARTUP and REVISION differ from r.dat's, so any write that got
// through would show up as a change in the file.
const std::string kNewA = "NAME a\r\nSTARTUP spawn\r\nREVISION 2\r\nEND";

struct Edit {
    const char* what;
    std::function<platform::files::Status(const Files&)> run;
};

// The "append" edit names block "n", which r.dat lacks, so MissingBlock::Append would add kNewA to
// the file instead of replacing anything; "replace" uses Refuse on the block that exists.
const Edit kEdits[] = {
    {"replace",
     [](const Files& f) { return RF::ReplaceBlock(f[0], "a", kNewA, RF::MissingBlock::Refuse); }},
    {"append",
     [](const Files& f) { return RF::ReplaceBlock(f[0], "n", kNewA, RF::MissingBlock::Append); }},
    {"upsert", [](const Files& f) { return RF::UpsertBlock(kNewA, "a", f); }},
    {"set value",
     [](const Files& f) { return RF::SetValueInFiles(f, "a", "DELAY_START", "TRUE"); }},
    {"remove", [](const Files& f) { return RF::RemoveBlockFromFiles(f, "a"); }},
};

}  // namespace

void RewriteFailures::ExpectEveryEditToFailCleanly(
    const std::string& how, const std::function<bool(const std::function<bool()>&)>& failing) {
    const std::string original =
        EncodeText("NAME a\r\nSTARTUP dll\r\nEND\r\n!a comment that stays", FileEncoding::Utf16LE);
    for (const Edit& edit : kEdits) {
        const std::string what = std::string(edit.what) + ", " + how;
        std::error_code ignored;
        // Gives r.dat its write permission back before it is rewritten, because an earlier
        // `failing` may have left it read-only and Write would then fail. The error is ignored
        // since r.dat does not exist on the first pass.
        std::filesystem::permissions(dir / "r.dat", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
        Write("r.dat", original);
        Write("qvxreg.dat", "");
        const Files files = {Win("r.dat"), Win("qvxreg.dat")};
        EXPECT_FALSE(failing([&] { return edit.run(files).ok(); })) << what;
        EXPECT_EQ(Read("r.dat"), original) << what;
        // The failure is not answered by writing the block somewhere else.
        EXPECT_EQ(Read("qvxreg.dat"), "") << what;
        // Any file with another extension would be one an edit created and left behind after its
        // failure.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().extension(), ".dat") << what << ": " << entry.path();
    }
    // Leaves r.dat writable again after the last edit.
    std::error_code ignored;
    std::filesystem::permissions(dir / "r.dat", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
}

}  // namespace registration::testing
