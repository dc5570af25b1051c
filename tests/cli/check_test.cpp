// qvxctl check as the detection script of a fleet engine runs it: the seat
// as listed (one line, exit 0), drifted (nothing printed, exit 1 or the
// asked code), the check unable to run (the reason, exit 2); it changes
// nothing and runs while Creo does. And the exit code a change gives while
// Creo runs, as the engine asks for it.
#include <algorithm>

#include "cli/seat.h"
#include "testsupport/named_process.h"

namespace clitest {
namespace {

class QvxctlCheck : public Seat {
  protected:
    QvxctlCheck() {
        WriteQvxreg(InstalledBlock(301, "1.1.0"));
        WriteHostFile(dir / "Work/protk.dat", "");
    }

    std::string List(const std::string& lines) const {
        WriteHostFile(dir / "plugins.txt", lines);
        return testsupport::Utf8(dir / "plugins.txt");
    }
};

TEST_F(QvxctlCheck, ASeatAsListedIsOneLineAndExitZero) {
    const testsupport::ProgramResult result = Run({"check", List("autodim@1.1.0\n")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, ConsoleFromGbk("qvx: 1 plug-ins as listed\n"));
    EXPECT_EQ(result.err, "");
}

TEST_F(QvxctlCheck, ADriftedSeatPrintsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        int exitCode;
    };
    const Case cases[] = {
        {"default", {}, 1},
        {"ConfigMgr's form", {"--drift-exit", "0"}, 0},
        {"a code of the engine's", {"--drift-exit", "7"}, 7},
    };
    const std::string before = Qvxreg();
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"check", List("autodim\nqvmeasure\n")};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const testsupport::ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, "") << c.what;
    }
    // An older version is drift too, and a plug-in the list does not name
    // only with --prune.
    EXPECT_EQ(Run({"check", List("autodim@1.2.0\n")}).exitCode, 1);
    WriteQvxreg(InstalledBlock(301, "1.1.0") + InstalledBlock(101, "1.2.0"));
    EXPECT_EQ(Run({"check", List("autodim@1.1.0\n")}).exitCode, 0);
    EXPECT_EQ(Run({"check", List("autodim@1.1.0\n"), "--prune"}).exitCode, 1);
    WriteQvxreg(before);
    EXPECT_EQ(Qvxreg(), before);
}

TEST_F(QvxctlCheck, ACheckThatCannotRunSaysWhyAndExitsTwo) {
    const testsupport::ProgramResult missing =
        Run({"check", testsupport::Utf8(dir / "nowhere.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err, "");
}

TEST_F(QvxctlCheck, ChecksWhileCreoRunsAndAChangeGivesTheBusyCodeAsked) {
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    EXPECT_EQ(Run({"check", List("autodim@1.1.0\n")}).exitCode, 0);
    EXPECT_EQ(Run({"apply", List("autodim\nqvmeasure\n")}).exitCode, 3);
    // Windows passes 1618 on whole, POSIX its low 8 bits.
    const int asked = Run({"apply", List("autodim\nqvmeasure\n"), "--busy-exit", "1618"}).exitCode;
#ifdef _WIN32
    EXPECT_EQ(asked, 1618);
#else
    EXPECT_EQ(asked, 1618 & 0xFF);
#endif
    EXPECT_EQ(Qvxreg(), InstalledBlock(301, "1.1.0"));
}

// Salt (--stateful) and Ansible (--json) decide "changed" from the output.
TEST_F(QvxctlCheck, ChangesSayWhetherTheSeatChanged) {
    const std::string list = List("autodim\nqvmeasure\n");
    const testsupport::ProgramResult first = Run({"apply", list, "--stateful"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(
        first.out.ends_with(ConsoleFromGbk("changed=yes comment='qvx: 1 changed, 0 failed'\n")))
        << first.out;
    const testsupport::ProgramResult again = Run({"apply", list, "--stateful"});
    EXPECT_TRUE(
        again.out.ends_with(ConsoleFromGbk("changed=no comment='qvx: 0 changed, 0 failed'\n")))
        << again.out;
    const Json::Value json = RunJson({"apply", list});
    EXPECT_FALSE(json["changed"].asBool());
    EXPECT_EQ(json["comment"].asString(), "qvx: 0 changed, 0 failed");
    EXPECT_FALSE(json["results"][0]["changed"].asBool());

    WriteQvxreg(InstalledBlock(301, "1.1.0") + InstalledBlock(101, "1.0.0") +
                "NAME manual\r\nSTARTUP dll\r\nEND\r\n");
    const Json::Value rows = RunJson({"list"});
    std::vector<std::string> states;
    for (const Json::Value& row : rows)
        states.push_back(row["plugin"].asString() + " " + row["state"].asString());
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{"autodim installed", "manual unknown",
                                                "qvmeasure upgradable"}));
}

}  // namespace
}  // namespace clitest
