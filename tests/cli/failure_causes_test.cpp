// Each way a seat can refuse a change reaches the user: qvxctl's message
// names the file and the cause, its JSON gives the cause's stable code, and
// nothing on the seat changed.
#include <functional>
#include <memory>

#include "cli/seat.h"
#include "platform/file_lock.h"
#include "testsupport/file_in_use.h"
#ifndef _WIN32
#include "testsupport/file_size_limit.h"
#endif

namespace clitest {
namespace {

// What keeps the refusal up while qvxctl runs.
using Hold = std::shared_ptr<void>;

struct Refusal {
    const char* what;
    std::function<Hold(const std::string& startFolder, const fs::path& seatFolder)> make;
    const char* code;
    const char8_t* cause;  // a part of the message
};

const std::string kQvxreg = "Work/qvxreg.dat";

Hold ReadOnlyRegistration(const std::string& startFolder, const fs::path&) {
    EXPECT_TRUE(platform::files::SetReadOnly(startFolder + "qvxreg.dat", true));
    return nullptr;
}

Hold HeldEnvironment(const std::string& startFolder, const fs::path&) {
    auto lock = std::make_shared<platform::files::FileLock>();
    EXPECT_TRUE(lock->TryAcquire(startFolder + "~qvx.lock"));
    return lock;
}

const Refusal kRefusals[] = {
    {"read-only registration file", ReadOnlyRegistration, "read-only", u8"为只读。"},
    {"environment held by another run", HeldEnvironment, "environment-busy",
     u8"另一个程序正在修改该环境"},
#ifdef _WIN32
    {"registration file held open",
     [](const std::string&, const fs::path& seatFolder) {
         return testsupport::HoldFileInUse(seatFolder / kQvxreg);
     },
     "in-use", u8"正被其他程序使用。"},
#endif
};

class QvxctlFailureCauses : public Seat {
  protected:
    // The seat with qvmeasure 1.0.0 (older than the catalogue's) installed.
    void InstallOlderVersion() {
        ASSERT_EQ(Run({"install", "qvmeasure"}).exitCode, 0);
        WriteQvxreg(InstalledBlock(101, "1.0.0"));
    }

    std::string SeatState() const {
        std::string state = ReadHostFile(dir / kQvxreg);
        for (const auto& entry : fs::recursive_directory_iterator(dir / "Plugin"))
            state += "\n" + entry.path().string();
        return state;
    }

    void ExpectRefused(const std::vector<std::string>& command, const Refusal& refusal) {
        const std::string what = std::string(refusal.what) + ": " + command[0];
        const std::string before = SeatState();
        Json::Value document;
        {
            const Hold hold = refusal.make(StartDirectory(), dir.path());
            std::vector<std::string> arguments = command;
            arguments.insert(arguments.end(), {"--wait", "0"});
            document = RunJson(arguments, 1);
        }
        platform::files::SetReadOnly(StartDirectory() + "qvxreg.dat", false);
        EXPECT_EQ(SeatState(), before) << what;
        EXPECT_FALSE(document["ok"].asBool()) << what;
        const Json::Value& failures = document["failures"];
        ASSERT_EQ(failures.size(), 1u) << what << "\n" << document.toStyledString();
        EXPECT_EQ(failures[0]["code"].asString(), refusal.code) << what;
        const std::string message = failures[0]["message"].asString();
        EXPECT_NE(message.find(U8(refusal.cause)), std::string::npos) << what << "\n" << message;
        if (document["results"].size() > 0) {
            EXPECT_EQ(document["results"][0]["code"].asString(), refusal.code) << what;
        }
    }
};

TEST_F(QvxctlFailureCauses, EveryRefusalOfEveryChangeIsToldWithItsCauseAndChangesNothing) {
    InstallOlderVersion();
    for (const Refusal& refusal : kRefusals) {
        ExpectRefused({"install", "batchprint"}, refusal);
        ExpectRefused({"upgrade", "qvmeasure"}, refusal);
        ExpectRefused({"disable", "qvmeasure"}, refusal);
        ExpectRefused({"remove", "qvmeasure"}, refusal);
    }
}

TEST_F(QvxctlFailureCauses, ARegistrationFileNamedInTheMessage) {
    InstallOlderVersion();
    ReadOnlyRegistration(StartDirectory(), dir.path());
    const testsupport::ProgramResult result = Run({"remove", "qvmeasure"});
    platform::files::SetReadOnly(StartDirectory() + "qvxreg.dat", false);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              ConsoleFromGbk("注册文件“" + StartDirectory() +
                             "qvxreg.dat”无法写入，插件未删除。\n原因：文件为只读。\n"));
}

#ifndef _WIN32
// The disk fills up as the registration file is rewritten: a limit of the
// run's file sizes, which its child inherits, below the size of the file
// (a long comment) and above what qvxctl prints.
TEST_F(QvxctlFailureCauses, AFullDiskIsToldAsSuch) {
    InstallOlderVersion();
    WriteQvxreg(InstalledBlock(101, "1.0.0") + "!" + std::string(32 << 10, 'x') + "\r\n");
    const std::string before = SeatState();
    Json::Value document;
    {
        testsupport::ScopedFileSizeLimit fullDisk(16 << 10);
        document = RunJson({"disable", "qvmeasure"}, 1);
    }
    EXPECT_EQ(SeatState(), before);
    ASSERT_EQ(document["failures"].size(), 1u) << document.toStyledString();
    EXPECT_EQ(document["failures"][0]["code"].asString(), "disk-full");
    EXPECT_NE(document["failures"][0]["message"].asString().find(U8(u8"原因：磁盘空间不足")),
              std::string::npos)
        << document.toStyledString();
}
#endif

}  // namespace
}  // namespace clitest
