// The seat log: its lines, a line a crash cut, rotation, and the changes of
// the install worker, the manager and recovery written into it.
#include "install/seat_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "env/env_store.h"
#include "install/change_journal.h"
#include "install/install_paths.h"
#include "install/startup_recovery.h"
#include "install/worker_fixture.h"
#include "manager/actions.h"
#include "platform/files.h"
#include "platform/process_snapshot.h"
#include "support/text_encoding.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using install::InstallOutcome;
using install::SeatLogEntry;
using installtest::InstallWorkerTest;
using installtest::WindowsFolder;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// Builds a fixed ten-field entry in which only the plug-in and the outcome vary, so two entries
// built here differ only in those fields; the non-ASCII environment name makes every line exercise
// UTF-8 writing.
SeatLogEntry Entry(std::string plugin, std::string outcome = "ok") {
    return {"2026-12-13T08:30:05",
            "qvxctl",
            "Creo 7 测试",
            std::move(plugin),
            "install",
            "",
            "1.2",
            std::move(outcome),
            "",
            ""};
}

}  // namespace

namespace install {
// Declared in namespace install so that googletest finds it by argument-dependent lookup and
// prints a mismatched entry as its log line instead of raw bytes.
void PrintTo(const SeatLogEntry& entry, std::ostream* out) { *out << SeatLogLine(entry); }
}  // namespace install

namespace {

// Each test gets a fresh temporary folder for its log. LogPath is the Windows form the log
// functions take, and HostLog is the same file as the host sees it.
class SeatLog : public ::testing::Test {
  protected:
    std::string LogPath() const { return WindowsFolder(dir.path()) + "qvx.log"; }
    fs::path HostLog() const { return dir / "qvx.log"; }
    // Returns the parsed entries only, dropping the count of broken lines.
    std::vector<SeatLogEntry> Entries() const { return install::ReadSeatLog(LogPath()).entries; }

    testsupport::TempDir dir;
};

TEST_F(SeatLog, LinesAreUtf8WithAMarkAndReadBackWhole) {
    SeatLogEntry failed = Entry("测量工具", "failed");
    failed.code = "read-only";
    failed.message = "注册文件“a”无法写入。\r\n原因：文件为只读。\tx";
    ASSERT_TRUE(install::AppendToSeatLog(LogPath(), Entry("qvmeasure")).ok());
    ASSERT_TRUE(install::AppendToSeatLog(LogPath(), failed).ok());

    const std::string bytes = ReadHostFile(HostLog());
    // The file opens with the UTF-8 byte order mark, followed directly by the first line's
    // tab-separated fields.
    EXPECT_TRUE(
        bytes.starts_with("\xEF\xBB\xBF"
                          "2026-12-13T08:30:05\tqvxctl\t"));
    EXPECT_NE(bytes.find(testsupport::U8(u8"\t测量工具\t")), std::string::npos) << "UTF-8";
    // Inside a field, the CR LF pair becomes two blanks and the tab becomes one, so each entry
    // stays on a single CR LF-terminated line.
    EXPECT_TRUE(bytes.ends_with(testsupport::U8(u8"原因：文件为只读。 x\r\n")))
        << "line breaks and tabs inside a field become blanks";
    // The message as it reads back, with the CR LF as two blanks and the tab as one.
    failed.message = "注册文件“a”无法写入。  原因：文件为只读。 x";
    EXPECT_EQ(Entries(), (std::vector<SeatLogEntry>{Entry("qvmeasure"), failed}));
    EXPECT_EQ(install::ReadSeatLog(LogPath()).brokenLines, 0u);
}

// A crash cuts at most the line being appended: the lines before it read, the
// cut line is passed over and counted, and the next append starts a line of
// its own.
TEST_F(SeatLog, ALineCutByACrashIsPassedOverOnce) {
    ASSERT_TRUE(install::AppendToSeatLog(LogPath(), Entry("a")).ok());
    const std::string whole = ReadHostFile(HostLog());
    // Appends the start of a line with no terminator, as a crash in the middle of an append would
    // leave it.
    WriteHostFile(HostLog(), whole + "2026-12-13T08:31:00\tqvx\tCreo\tb\tinsta");

    install::SeatLogRead read = install::ReadSeatLog(LogPath());
    EXPECT_EQ(read.entries, std::vector<SeatLogEntry>{Entry("a")});
    EXPECT_EQ(read.brokenLines, 1u);

    // The new entry must start on a line of its own, so that the cut text stays one broken line
    // (the count stays 1) and entry c reads back whole.
    ASSERT_TRUE(install::AppendToSeatLog(LogPath(), Entry("c")).ok());
    read = install::ReadSeatLog(LogPath());
    EXPECT_EQ(read.entries, (std::vector<SeatLogEntry>{Entry("a"), Entry("c")}));
    EXPECT_EQ(read.brokenLines, 1u);
}

TEST_F(SeatLog, RotatesAtTheLimitKeepingOneOlderFile) {
    // The size of one encoded line plus 2 bytes for its CR LF.
    const std::size_t lineSize = support::ToUtf8(install::SeatLogLine(Entry("p0"))).size() + 2;
    const std::size_t limit = 3 + 3 * lineSize;  // the mark and three lines
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(
            install::AppendToSeatLog(LogPath(), Entry("p" + std::to_string(i)), limit).ok());

    // With room for three lines per file, entries p0 to p2 fill the log. p3 rotates them out to
    // the old file, p4 and p5 follow p3, and p6 rotates p3 to p5 out again. The four entries
    // expected here therefore show that the read takes the older file before the current one.
    EXPECT_EQ(Entries(),
              (std::vector<SeatLogEntry>{Entry("p3"), Entry("p4"), Entry("p5"), Entry("p6")}));
    EXPECT_TRUE(ReadHostFile(dir / "qvx.old.log").starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(ReadHostFile(HostLog()).starts_with("\xEF\xBB\xBF"));
    EXPECT_LE(fs::file_size(HostLog()), limit);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3)
        << "the log, one older file and the log's lock file";
}

TEST_F(SeatLog, LinesThatAreNotEntries) {
    // Rejected lines: an empty line, a line with two fields, ten fields whose first is not a time,
    // and eleven fields.
    for (const std::string line :
         {"", "2026-12-13T08:30:05\tqvx", "yesterday\ta\tb\tc\td\te\tf\tg\th\ti",
          "2026-12-13T08:30:05\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10"})
        EXPECT_FALSE(install::ParseSeatLogLine(line)) << line;
    // A line written by SeatLogLine must parse back.
    EXPECT_TRUE(install::ParseSeatLogLine(install::SeatLogLine(Entry("a"))));
}

// The changes of the windows and of qvxctl alike, through the functions both use.
class SeatLogOfChanges : public InstallWorkerTest {
  protected:
    // The non-ASCII environment name must come back unchanged in every logged entry.
    SeatLogOfChanges() { environment.name = "Creo 7 测试"; }

    std::vector<SeatLogEntry> Logged() const {
        const install::SeatLogRead read = install::ReadSeatLog(install::SeatLogPath());
        // Any change written through these functions must leave whole lines only.
        EXPECT_EQ(read.brokenLines, 0u);
        return read.entries;
    }
};

TEST_F(SeatLogOfChanges, InstallsUpgradesAndFailuresWithTheirVersions) {
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    fs::remove(work / "start/config.pro");
    // Without config.pro the third run fails, which gives the log its failed entry.
    ASSERT_NE(RunWorker(), InstallOutcome::Installed) << Dump();

    const std::vector<SeatLogEntry> entries = Logged();
    ASSERT_EQ(entries.size(), 3u);
    for (const SeatLogEntry& entry : entries) {
        EXPECT_EQ(entry.environment, environment.name);
        EXPECT_EQ(entry.plugin, record.plugin_name);
        EXPECT_EQ(entry.toVersion, record.version_no);
        // The worker runs as qvx here, unlike the qvxctl value that Entry writes.
        EXPECT_EQ(entry.program, "qvx") << "not run as qvxctl";
        EXPECT_TRUE(install::IsTimeStampOrDay(entry.time)) << entry.time;
    }
    EXPECT_EQ(entries[0].action, "install");
    EXPECT_EQ(entries[0].fromVersion, "");
    EXPECT_EQ(entries[0].outcome, "ok");
    EXPECT_EQ(entries[1].action, "upgrade");
    // The upgrade takes its from-version from the block that the first install wrote.
    EXPECT_EQ(entries[1].fromVersion, record.version_no) << "the block the first install wrote";
    EXPECT_EQ(entries[2].outcome, "failed");
    EXPECT_NE(entries[2].message.find("config.pro"), std::string::npos) << entries[2].message;
}

TEST_F(SeatLogOfChanges, CancelledInstall) {
    // Cancellation is requested before the run, so the worker aborts and logs one cancelled entry.
    cancelRequested = 1;
    ASSERT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();
    const std::vector<SeatLogEntry> entries = Logged();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].outcome, "cancelled");
}

TEST_F(SeatLogOfChanges, ManagerChanges) {
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    const std::string& name = record.plugin_name;
    ASSERT_TRUE(manager::SetPluginEnabled(environment, name, false).done());
    ASSERT_TRUE(manager::SetPluginEnabled(environment, name, true).done());
    ASSERT_EQ(manager::DeletePlugin(environment, name, record).outcome,
              install::RemovalOutcome::Removed);
    EXPECT_FALSE(manager::SetPluginEnabled(environment, name, true).done());

    const std::vector<SeatLogEntry> entries = Logged();
    // There is one install entry, which is not checked further, then disable, enable, remove and
    // the failed enable.
    ASSERT_EQ(entries.size(), 5u);
    const std::string& version = record.version_no;
    const auto brief = [](const SeatLogEntry& e) {
        return e.action + " " + e.fromVersion + ">" + e.toVersion + " " + e.outcome + " " + e.code;
    };
    EXPECT_EQ(brief(entries[1]), "disable " + version + ">" + version + " ok ");
    EXPECT_EQ(brief(entries[2]), "enable " + version + ">" + version + " ok ");
    // A removal has no to-version. An enable after the removal has no version on either side and
    // carries the code not-registered.
    EXPECT_EQ(brief(entries[3]), "remove " + version + "> ok ");
    EXPECT_EQ(brief(entries[4]), "enable > failed not-registered");
}

// A change another run left is settled at start-up, and told with the
// environment whose plug-in folder holds it.
TEST_F(SeatLogOfChanges, RecoveryAtStartUp) {
    // Saves the environment and creates the group folder under its GBK name on the host, so that
    // recovery has an environment and a group folder to find the journal in.
    ASSERT_TRUE(env::EnvStore::Save({environment}));
    const std::string group = install::GroupFolder(environment.ppath, record.qun_name);
    fs::create_directories(work / "plugins" / installtest::GbkName(record.qun_name));
    install::ChangeJournal journal =
        install::NewJournal(install::ChangeJournal::Kind::Replace, record.plugin_name);
    journal.owner = platform::processes::CurrentProcess().id;
    // Writes a Replace journal for change 1 of the group, with nothing else of the change on disk.
    ASSERT_TRUE(install::WriteJournal(install::NamesOfChange(group, 1).journal, journal).ok());

    // Recovery returns nothing and settles the change by undoing it, which is logged with this
    // environment's name.
    EXPECT_TRUE(install::RecoverInterruptedWork(environment).empty());

    const std::vector<SeatLogEntry> entries = Logged();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].environment, environment.name);
    EXPECT_EQ(entries[0].plugin, record.plugin_name);
    EXPECT_EQ(entries[0].action, "undo");
    EXPECT_EQ(entries[0].outcome, "ok");
}

}  // namespace
