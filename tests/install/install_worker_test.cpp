// The install worker against the demo catalogue and the real archiver
// stand-in, in a module folder of the test's own.
#include "install/install_worker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "env/current_env.h"
#include "install/change_recovery.h"
#include "install/change_steps.h"
#include "install/folder_checksums.h"
#include "install/worker_fixture.h"

namespace {

namespace fs = std::filesystem;
using install::InstallOutcome;
using installtest::GbkName;
using installtest::InstallRecorder;
using installtest::InstallWorkerTest;
using installtest::kMeasureAttachment;
using installtest::StoredZip;
using installtest::WindowsFolder;
using Kind = InstallRecorder::Kind;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// The calls outside the download's running reports, which come between
// "正在传输数据..." and "下载完成" as often as the clock allows.
std::vector<InstallRecorder::Call> WithoutRunningReports(
    const std::vector<InstallRecorder::Call>& calls) {
    // Keeps both markers and drops what lies between them. The end marker is checked before the
    // push, so it is kept. The start marker is checked after the push, so it is kept too. For
    // example, [transfer, "3KB/s...", done] becomes [transfer, done].
    std::vector<InstallRecorder::Call> kept;
    bool inDownload = false;
    for (const auto& call : calls) {
        if (call.kind == Kind::Detail && call.text == "下载完成") inDownload = false;
        if (!inDownload) kept.push_back(call);
        if (call.kind == Kind::Detail && call.text == "正在传输数据...") inDownload = true;
    }
    return kept;
}

TEST_F(InstallWorkerTest, FullInstallUnpacksAndRegisters) {
    // The fixture's record must name both folders, or the worker would stop at the name check.
    ASSERT_EQ(record.qun_name.empty() || record.plugin_name.empty(), false);

    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    using Call = InstallRecorder::Call;
    // The exact order of every report outside the running figures, for the four stages at 10, 80,
    // 90 and 100 percent.
    const std::vector<Call> expected = {
        {Kind::Percent, "10%"},
        {Kind::Phase, "正在下载..."},
        {Kind::Progress, "10"},
        {Kind::Log, "\r\n正在校验下载地址..."},
        {Kind::Detail, "正在校验下载地址..."},
        {Kind::Log, "\r\n正在传输数据..."},
        {Kind::Detail, "正在传输数据..."},
        {Kind::Detail, "下载完成"},
        {Kind::Log, "\r\n下载完毕"},
        {Kind::Percent, "80%"},
        {Kind::Phase, "正在解压缩..."},
        {Kind::Log, "\r\n正在解压缩..."},
        {Kind::Progress, "80"},
        {Kind::Log, "\r\n解压缩完毕"},
        {Kind::Percent, "90%"},
        {Kind::Phase, "正在设置注册文件..."},
        {Kind::Log, "\r\n正在设置注册文件..."},
        {Kind::Progress, "90"},
        {Kind::Log, "\r\n注册文件设置完毕"},
        {Kind::Percent, "100%"},
        {Kind::Phase, "该插件安装完毕"},
        {Kind::Log, "\r\n该插件安装完毕"},
        {Kind::Progress, "100"},
    };
    EXPECT_EQ(WithoutRunningReports(recorder.Calls()), expected) << Dump();

    // The last running report shows the whole archive.
    const std::uint64_t size =
        fs::file_size(catalogtest::DemoCatalog::ArchivePath(kMeasureAttachment));
    // The last detail is the download-complete marker, so the one before it holds the final
    // running figures.
    const auto details = recorder.Texts(Kind::Detail);
    ASSERT_GE(details.size(), 4u);
    const std::string kilobytes = std::to_string(size / 1024) + "KB";
    // The text after "KB/s  " shows whole kilobytes received and, for an archive of at least 1 KB,
    // "/" and the total. For example, a 5000-byte archive gives "KB/s  4KB/4KB".
    EXPECT_EQ(details[details.size() - 2].substr(details[details.size() - 2].find("KB/s  ")),
              "KB/s  " + kilobytes + (size >= 1024 ? "/" + kilobytes : ""));

    // The files, with their GBK names, under plug-in folder + group + plug-in.
    EXPECT_TRUE(fs::is_regular_file(InstallFolder() / GbkName("说明.txt")));
    // The DLL is named after plugin_name and sits in x64. GbkName gives the path for that GBK
    // name.
    EXPECT_TRUE(
        fs::is_regular_file(InstallFolder() / "x64" / GbkName(record.plugin_name + ".dll")));
    EXPECT_TRUE(fs::is_directory(InstallFolder() / "text/chinese_cn"));
    // The block, with its instance id, is all of qvxreg.dat.
    const std::string block = ExpectedBlock();
    // The block records the record's instance_id after a tab.
    EXPECT_NE(block.find("#INSTANCE_ID\t" + std::to_string(record.instance_id)), std::string::npos);
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), block);
    // The downloaded temp file is gone once the install succeeds.
    EXPECT_TRUE(TempFiles().empty());
}

// The two halves on two threads report as the worker does, in its order; a
// staged install given up after its download leaves no file behind.
TEST_F(InstallWorkerTest, StagedInstallDownloadsOnOneThreadAndInstallsOnAnother) {
    {
        // The download runs on one thread and Finish on this one. The downloaded file waits in the
        // temp folder in between.
        install::StagedInstall staged(record, environment, recorder, downloads, cancelRequested);
        std::thread([&staged] { staged.Download(); }).join();
        EXPECT_FALSE(TempFiles().empty());
        ASSERT_EQ(staged.Finish(), InstallOutcome::Installed) << Dump();
    }
    // The staged run's calls, to be compared with a one-piece run of the same record.
    const std::vector<InstallRecorder::Call> staged = recorder.Calls();
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), ExpectedBlock());
    recorder.Clear();
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    // Apart from the running figures, the two halves report exactly what InstallWorker reports.
    EXPECT_EQ(WithoutRunningReports(staged), WithoutRunningReports(recorder.Calls()));

    // The registration file is emptied so the abandoned run can be shown to register nothing.
    WriteHostFile(work / "start/qvxreg.dat", "");
    {
        install::StagedInstall abandoned(record, environment, recorder, downloads, cancelRequested);
        abandoned.Download();
        // The abandoned install is destroyed without Finish. Leaving the scope must remove its
        // downloaded file.
        EXPECT_FALSE(TempFiles().empty());
    }
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

// The worker works on the environment it was given, whatever the current
// environment becomes while it runs.
TEST_F(InstallWorkerTest, InstallsIntoTheGivenEnvironmentNotTheCurrentOne) {
    fs::create_directories(work / "other");
    // The current environment points to an empty folder. Anything the worker wrote there would
    // show up below.
    env::CurrentEnv.spath = WindowsFolder(work / "other");
    env::CurrentEnv.ppath = WindowsFolder(work / "other");

    const InstallOutcome outcome = RunWorker();
    // The global is reset before the assertions, so a failed ASSERT does not leave it set for
    // later tests.
    env::CurrentEnv = {};

    ASSERT_EQ(outcome, InstallOutcome::Installed) << Dump();
    EXPECT_TRUE(fs::is_regular_file(InstallFolder() / GbkName("说明.txt")));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), ExpectedBlock());
    EXPECT_TRUE(fs::is_empty(work / "other"));
}

TEST_F(InstallWorkerTest, UpgradeReplacesTheBlockWhereItStands) {
    // The plug-in's block starts with a lower-case "name" and sits between two other blocks. It
    // must be found without regard to case.
    const std::string before = "NAME first\r\nSTARTUP dll\r\nEND\r\nname " + record.plugin_name +
                               "\r\nSTARTUP dll\r\nEXEC_FILE old.dll\r\n#INSTANCE_ID\t1\r\nEND";
    const std::string after = "\r\nNAME last\r\nSTARTUP dll\r\nEND";
    WriteHostFile(work / "start/qvxreg.dat", before + after);
    // An old file of the plug-in is overwritten.
    WriteHostFile(InstallFolder() / GbkName("说明.txt"), "old");

    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    // Only that block changes, and the blocks before and after it keep their places and text.
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"),
              "NAME first\r\nSTARTUP dll\r\nEND\r\n" + ExpectedBlock() + after);
    EXPECT_NE(ReadHostFile(InstallFolder() / GbkName("说明.txt")), "old");
}

TEST_F(InstallWorkerTest, CancelBeforeTheFirstBlockKeepsNothing) {
    // A cancel is already requested before the first block arrives.
    cancelRequested = 1;

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    const auto calls = recorder.Calls();
    ASSERT_GE(calls.size(), 1u);
    // The cancel ends with a detail line and no message box, and leaves nothing behind.
    EXPECT_EQ(calls.back(), (InstallRecorder::Call{Kind::Detail, "下载已取消！"}));
    EXPECT_FALSE(recorder.Has(Kind::Message));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

TEST_F(InstallWorkerTest, CancelDuringTheDownloadStopsAtTheNextBlock) {
    // 100-byte chunks 20 ms apart keep the download running long enough for a cancel to be seen
    // between blocks.
    catalogtest::Misbehaviour slow;
    slow.target = "download";
    slow.chunkBytes = 100;
    slow.chunkDelayMs = 20;
    server.Misbehave(slow);
    // The user confirms the cancel as soon as the first block is shown.
    recorder.OnCall([this](const InstallRecorder::Call& call) {
        // The hook runs on the worker's thread. The first running figure, shown after a block,
        // requests the cancel.
        if (call.kind == Kind::Detail && call.text.find("KB/s") != std::string::npos)
            cancelRequested = 1;
    });

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    EXPECT_TRUE(recorder.Has(Kind::Detail, "下载已取消！"));
    // The worker never reaches the unpack.
    EXPECT_FALSE(recorder.Has(Kind::Phase, "正在解压缩..."));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(InstallWorkerTest, CancelAfterTheLastBlockIsNotNoticed) {
    recorder.OnCall([this](const InstallRecorder::Call& call) {
        // The cancel comes only after the last block has been read, so nothing checks it and the
        // install completes.
        if (call.kind == Kind::Detail && call.text == "下载完成") cancelRequested = 1;
    });

    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    // The install ends normally, with progress at 100.
    EXPECT_EQ(recorder.Calls().back(), (InstallRecorder::Call{Kind::Progress, "100"}));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), ExpectedBlock());
}

TEST_F(InstallWorkerTest, StatusOtherThan200LeavesTheDialogOpen) {
    catalogtest::Misbehaviour failing;
    failing.target = "download";
    // The server answers the download with status 500.
    failing.status = 500;
    server.Misbehave(failing);

    // Stopped, unlike Aborted, leaves the dialog open.
    EXPECT_EQ(RunWorker(), InstallOutcome::Stopped) << Dump();

    const auto calls = recorder.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (InstallRecorder::Call{Kind::Message, "404，文件下载错误"}));
    // The last detail is still the address check, so no transfer was reported and no file was
    // kept.
    EXPECT_EQ(recorder.Texts(Kind::Detail).back(), "正在校验下载地址...");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

TEST_F(InstallWorkerTest, DroppedConnectionAbortsWithoutAPartialFile) {
    catalogtest::Misbehaviour dropping;
    dropping.target = "download";
    // The server closes the connection after 300 bytes.
    dropping.dropAfter = 300;
    server.Misbehave(dropping);

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    const auto calls = recorder.Calls();
    ASSERT_GE(calls.size(), 2u);
    // The detail line gets the system's text first, then the message shows.
    EXPECT_EQ(calls[calls.size() - 2].kind, Kind::Detail);
    EXPECT_FALSE(calls[calls.size() - 2].text.empty());
    EXPECT_EQ(calls.back(), (InstallRecorder::Call{Kind::Message, "文件下载发生异常"}));
    EXPECT_TRUE(TempFiles().empty());
    // The partial download is deleted, and no plug-in folder is made.
    EXPECT_FALSE(fs::exists(InstallFolder()));
}

TEST_F(InstallWorkerTest, WithoutContentLengthThePercentageStaysAt10) {
    catalogtest::Misbehaviour chunked;
    chunked.target = "download";
    // With no Content-Length, no share of the total can be computed.
    chunked.noLength = true;
    chunked.chunkBytes = 200;
    server.Misbehave(chunked);

    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    std::vector<std::string> running;
    for (const auto& call : recorder.Calls()) {
        // Only the reports before the unpack stage's 80% are gathered.
        if (call.kind == Kind::Percent && call.text == "80%") break;
        if (call.kind == Kind::Percent || call.kind == Kind::Progress) running.push_back(call.text);
        if (call.kind == Kind::Detail && call.text.find("KB/s") != std::string::npos) {
            // No "KB/" may follow "KB/s", so the running detail shows what was received without a
            // "/total".
            EXPECT_EQ(call.text.find("KB/", call.text.find("KB/s") + 4), std::string::npos)
                << call.text;
        }
    }
    ASSERT_GT(running.size(), 2u);
    // More than two reports are needed, so the running figures really came. All of them stay at
    // 10.
    for (const std::string& text : running) EXPECT_TRUE(text == "10%" || text == "10") << text;
}

// The dialog's figures never lag behind what has been written for longer than
// the report interval, also while the next block is long in coming: while the
// server stalls halfway, the figures of exactly what the download file holds
// are shown.
TEST_F(InstallWorkerTest, FiguresCatchUpWhileTheServerStalls) {
    // 256 KB of filler with a 2-second pause after 128 KB. The filler is no archive, so the run
    // ends in an unpack failure after the check below.
    constexpr std::uint64_t kSize = 256 * 1024;
    constexpr std::uint64_t kBeforeStall = kSize / 2;
    catalogtest::Misbehaviour stalling;
    stalling.target = "download";
    stalling.fillBytes = static_cast<long long>(kSize);  // no archive: the unpack fails later
    stalling.contentType = "application/octet-stream";
    stalling.pauseAfter = static_cast<long long>(kBeforeStall);
    stalling.pauseMs = 2000;
    server.Misbehave(stalling);
    // Half of 256 KB is written when the pause starts.
    const std::string detail = "KB/s  128KB/256KB";
    const std::string percent = "45%";  // 10 + 50 * 0.7

    std::atomic<bool> ended = false;
    // The worker runs on its own thread so this thread can poll. ended stops the poll if the
    // worker finishes without the figures catching up.
    std::thread worker([&] {
        install::InstallWorker(record, environment, recorder, downloads, cancelRequested);
        ended = true;
    });
    // The figures read first, the file's size after them: a report made only
    // once more had been written would never match a file still at the stall.
    bool caughtUp = false;
    while (!caughtUp && !ended) {
        const auto details = recorder.Texts(Kind::Detail);
        const auto percents = recorder.Texts(Kind::Percent);
        const auto files = TempFiles();
        // The figures, the percentage and a single temp file of exactly 128 KB must all be seen in
        // one pass. The pause keeps them steady long enough for that.
        caughtUp = !details.empty() && details.back().find(detail) != std::string::npos &&
                   !percents.empty() && percents.back() == percent && files.size() == 1 &&
                   fs::file_size(files.front()) == kBeforeStall;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();

    EXPECT_TRUE(caughtUp) << Dump();
}

// What cut-off installs left in the group folder is cleared first, and no
// number of taken staging names stops an install.
TEST_F(InstallWorkerTest, HundredLeftoverStagingNamesDoNotStopAnInstall) {
    // The group folder is the parent of the plug-in's folder. 100 leftover ~qvxN.new folders and
    // ~qvxN.old files take every such name from 1 to 100.
    const fs::path group = InstallFolder().parent_path();
    for (int n = 1; n <= 100; ++n) {
        WriteHostFile(group / ("~qvx" + std::to_string(n) + ".new/x64/p.dll"), "a stale copy");
        WriteHostFile(group / ("~qvx" + std::to_string(n) + ".old"), "a stale file");
    }

    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    // Afterwards the group holds only the plug-in's folder, so every leftover was cleared. Names
    // are compared in UTF-8.
    EXPECT_EQ(installtest::Names(group),
              std::set<std::string>{testsupport::Utf8FromGbk(record.plugin_name)});
}

TEST_F(InstallWorkerTest, MissingArchiverStopsWithItsMessage) {
    // Without the archiver the unpack cannot start. This stops the install with a message, and the
    // temp file is still removed.
    fs::remove(moduleDir / "WinRAR.exe");

    EXPECT_EQ(RunWorker(), InstallOutcome::Stopped) << Dump();

    EXPECT_EQ(recorder.Calls().back(),
              (InstallRecorder::Call{Kind::Message, "更新失败:解压缩调用失败！"}));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

TEST_F(InstallWorkerTest, RefusedArchiveEntryRegistersNothing) {
    // An entry that climbs out of the target must fail the whole unpack and write nothing beside
    // the plug-in folder.
    ServeDownload(StoredZip({{"good.txt", "good"}, {"../evil.txt", "evil"}}));

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    EXPECT_EQ(recorder.Calls().back(),
              (InstallRecorder::Call{Kind::Message, "更新失败:解压缩调用失败！"}));
    EXPECT_FALSE(fs::exists(InstallFolder().parent_path() / "evil.txt"));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(InstallWorkerTest, DamagedArchiveRegistersNothing) {
    // The bytes start like a ZIP file but are no archive.
    ServeDownload("PK\x03\x04 this is no archive");

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    EXPECT_TRUE(recorder.Has(Kind::Message, "更新失败:解压缩调用失败！"));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

// Putting back cannot finish now (a file of the staged version is held
// open): the user is told that the next start will, never that the old files
// are untouched, and the next start does.
TEST_F(InstallWorkerTest, AnUndoThatCannotFinishSaysTheNextStartWill) {
    ServeDownload("PK\x03\x04 this is no archive");
    // Every path containing "~qvx" is refused, so putting back the staged change cannot finish.
    // The hook is reset afterwards so later tests are unaffected.
    install::SetRefusedEntriesForTesting(
        [](const std::string& path) { return path.find("~qvx") != std::string::npos; });
    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();
    install::SetRefusedEntriesForTesting({});

    const std::string message = recorder.Calls().back().text;
    // The message must not claim that the old files were left unchanged.
    EXPECT_EQ(message.find("原有文件未作改动"), std::string::npos) << message;
    EXPECT_NE(message.find("更新失败:解压缩调用失败！\r\n"), std::string::npos) << message;
    EXPECT_NE(message.find("本工具下次启动时将自动撤销"), std::string::npos) << message;
    const fs::path group = InstallFolder().parent_path();
    EXPECT_FALSE(fs::is_empty(group));  // the journal waits for the next start

    // The recovery run at the next start, given ppath, returns an empty list, removes the group
    // folder and leaves nothing registered.
    EXPECT_TRUE(install::RecoverPluginFolders(environment.ppath).empty());
    EXPECT_FALSE(fs::exists(group));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

TEST_F(InstallWorkerTest, HostileNamesStopBeforeAnythingIsDownloaded) {
    // Each pair of group and plug-in name breaks one rule: empty, dots, separators, a drive,
    // wildcards, quotes, redirection, a tab, device names with or without extension, or a trailing
    // dot or blank.
    const std::pair<std::string, std::string> names[] = {
        {"", "measure"},  {"tools", ""},       {"..", "measure"},     {"tools", "."},
        {"tools", ".."},  {"a\\b", "measure"}, {"tools", "../../x"},  {"C:", "x"},
        {"tools", "a*"},  {"tools", "a?"},     {"tools", "a|b"},      {"tools", "a\"b"},
        {"tools", "<x>"}, {"tools", "a\tb"},   {"...", "x"},          {"CON", "x"},
        {"tools", "nul"}, {"tools", "COM1"},   {"tools", "lpt9.dll"}, {"Aux.txt", "x"},
        {"tools", "a."},  {"tools", "a "},     {"tools.", "x"},
    };
    for (const auto& [group, plugin] : names) {
        SCOPED_TRACE(group + " / " + plugin);
        record.qun_name = group;
        record.plugin_name = plugin;
        // Cleared for each case, so each message check sees only that case's calls.
        recorder.Clear();

        ExpectStopWithMessage("安装已停止");
    }
    // Checked once after all cases: no case asked the server for the download.
    EXPECT_FALSE(DownloadRequested());
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(fs::is_empty(work / "plugins"));
}

TEST_F(InstallWorkerTest, OverlongNamesStopWithAMessageThatSaysSo) {
    // One character past the limit gives the too-long message.
    record.plugin_name = std::string(install::kMaxFolderNameCharacters + 1, 'p');

    ExpectStopWithMessage("过长");
    EXPECT_FALSE(DownloadRequested());
}

// A registration text that would put control characters into a registration
// file, or point Creo at files outside the plug-in's folder, stops the install
// before the download; nothing is registered.
TEST_F(InstallWorkerTest, UnsafeRegistrationTextsStopBeforeAnythingIsDownloaded) {
    // "DESCRIPTION a\x01" and "b" are split so the b is not read into the hex escape. The NUL line
    // gives its length, 15, so the string does not end at the NUL.
    const std::string lines[] = {
        "EXEC_FILE ..\\..\\evil.dll",
        "EXEC_FILE C:\\evil.dll",
        "exec_file /evil.dll",
        "TEXT_DIR ..\\text",
        "TEXT_DIR \\\\server\\text",
        "DESCRIPTION a\x01"
        "b",
        "DESCRIPTION a\x1b[2Jb",
        std::string("DESCRIPTION a\0b", 15),
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // Each bad line sits among valid lines naming the plug-in, so only that line can cause the
        // stop.
        record.instance_protk = "NAME " + record.plugin_name + "\r\nSTARTUP dll\r\n" + line +
                                "\r\nTEXT_DIR text\r\nEND";
        recorder.Clear();

        ExpectStopWithMessage("安装已停止");
    }
    EXPECT_FALSE(DownloadRequested());
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(fs::is_empty(work / "plugins"));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

// The catalogue's texts are C strings: what follows a NUL never reaches the
// registration file.
TEST_F(InstallWorkerTest, ARegistrationTextEndsAtItsFirstNul) {
    catalog::PluginRecordList records;
    ASSERT_TRUE(catalog::CatalogApi::ReadRecords(
        R"([{"instance_protk":"NAME )" + record.plugin_name +
            R"(\r\nSTARTUP dll\r\nEXEC_FILE x64\\m.dll\r\nEND\u0000\r\nNAME evil\r\nEND"}])",
        records));
    ASSERT_EQ(records.size(), 1u);
    record.instance_protk = records[0].instance_protk;

    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    const std::string registered = ReadHostFile(work / "start/qvxreg.dat");
    EXPECT_EQ(registered, ExpectedBlock());
    EXPECT_EQ(registered.find('\0'), std::string::npos);
    EXPECT_EQ(registered.find("evil"), std::string::npos);
}

TEST_F(InstallWorkerTest, MissingConfigProAfterTheUnpackStopsWithItsMessage) {
    // config.pro is removed after the fixture has set up the start folder.
    fs::remove(work / "start/config.pro");

    EXPECT_EQ(RunWorker(), InstallOutcome::Stopped) << Dump();

    EXPECT_EQ(
        recorder.Calls().back(),
        (InstallRecorder::Call{Kind::Message, "起始目录“" + environment.spath +
                                                  "”下，\r\n缺少config.pro文件，请检查设置。"}));
    // The stop comes only at the registration stage, after the unpack, and nothing is registered.
    EXPECT_TRUE(recorder.Has(Kind::Phase, "正在设置注册文件..."));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(InstallWorkerTest, MissingTempFolderIsCreated) {
    // Without the temp folder the download would have nowhere to go. The worker makes the folder,
    // and it is empty again when the install ends.
    fs::remove_all(moduleDir / "temp");

    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    EXPECT_TRUE(fs::is_directory(moduleDir / "temp"));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(InstallWorkerTest, RefusedProxyStopsBeforeTheRequest) {
    // A 300-character proxy address is refused. The last detail is the proxy step, and no request
    // is made.
    WriteIni("[PROXY]\r\nADDR=" + std::string(300, 'p') + "\r\nPORT=3128\r\n");

    EXPECT_EQ(RunWorker(), InstallOutcome::Stopped) << Dump();

    const auto calls = recorder.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], (InstallRecorder::Call{Kind::Detail, "正在设置代理..."}));
    EXPECT_EQ(calls.back(), (InstallRecorder::Call{Kind::Message, "代理服务器或端口设置错误"}));
    EXPECT_FALSE(DownloadRequested());
    EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
