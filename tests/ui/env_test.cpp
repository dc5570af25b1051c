/*
 * Checks the environment window, where the user keeps named Creo environments, by scripting the
 * user through a robot that answers dialogs, pickers and messages. EnvWindow fakes a 64-bit
 * machine and lays out a Creo 2.0 installation of real folders in the test's folder. Its path
 * helpers give those paths in Windows form, and Valid builds from them an entry that the window
 * accepts. Tests may save entries with EnvStore first, then run the window and compare its
 * controls, the recorded messages and pickers, and the saved env.json. StartupWithEnvWindow runs
 * the whole start-up instead of the window alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_seams.h"
#include "app/startup.h"
#include "app/wiring/install_windows.h"
#include "env/env_store.h"
#include "platform/process_snapshot.h"
#include "platform/processor.h"
#include "ui/env.h"
#include "ui/templates/resource_ids.h"
#include "window_test.h"

namespace {

using namespace ui;
using framework::RobotDialog;
using Texts = std::vector<std::string>;

// Tab captions from left to right, the current one with its marker.
std::vector<std::string> TabTexts(RobotDialog& d) {
    std::vector<std::string> texts;
    for (int i = 0; i < d.dialog().TabCount(IDC_ENV_TABS); ++i)
        texts.push_back(d.dialog().TabText(IDC_ENV_TABS, i));
    return texts;
}

std::vector<std::string> MajorVersions(RobotDialog& d) {
    std::vector<std::string> items;
    for (int i = 0; i < d.dialog().ComboCount(IDC_ENV_MAJOR_VERSION); ++i)
        items.push_back(d.dialog().ComboItemText(IDC_ENV_MAJOR_VERSION, i));
    return items;
}

// Index of the major-version item with exactly this text; when none matches, it records a
// non-fatal failure and answers -1.
int ItemIndex(RobotDialog& d, const std::string& text) {
    const std::vector<std::string> items = MajorVersions(d);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    ADD_FAILURE() << "no item " << text;
    return -1;
}

// The text of a JSON string holding `text` as the environment file writes it.
std::string Json(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "\"" + out + "\"";
}

// The environment window on a 64-bit machine, with a Creo 2.0 installation,
// a start directory and a plug-in folder made of real folders.
class EnvWindow : public WindowTest {
  protected:
    EnvWindow() {
        // A 64-bit machine makes a new environment start with the 64-bit choice checked, as the
        // first-run test expects.
        platform::SetNativeProcessorArchitectureForTesting(platform::ProcessorArchitecture::Amd64);
        for (const char* folder : {"Creo 2.0/Parametric/bin", "Creo 2.0/Parametric/install/nt",
                                   "Creo 2.0/Common Files/M110", "Plugin"})
            std::filesystem::create_directories(dir / folder);
        // The program and the icon must exist as files for an entry to pass; the tests pass with
        // these short contents.
        testsupport::WriteHostFile(dir / "Creo 2.0/Parametric/bin/parametric.exe", "exe");
        testsupport::WriteHostFile(dir / "Creo 2.0/Parametric/install/nt/parametric.ico", "ico");
    }
    // Unsets the fake so later tests see the machine's own architecture.
    ~EnvWindow() override { platform::SetNativeProcessorArchitectureForTesting(std::nullopt); }

    // The window shows and stores paths in Windows form, so every expected path goes through this
    // conversion.
    std::string Windows(const char* relative) const {
        return platform::files::ToWindowsPath((dir / relative).string());
    }
    std::string Program() const { return Windows("Creo 2.0/Parametric/bin/parametric.exe"); }
    // Folder paths end with a backslash, as the window writes them.
    std::string VersionFolder() const { return Windows("Creo 2.0/Common Files/M110") + "\\"; }
    std::string Icon() const { return Windows("Creo 2.0/Parametric/install/nt/parametric.ico"); }
    std::string PluginFolder() const { return Windows("Plugin") + "\\"; }

    ::env::EnvEntry Valid(const std::string& name, int iscurr) const {
        ::env::EnvEntry e;
        // Every path points into the layout built above, and vs names its M110 folder, so this
        // entry passes the window's checks; iscurr 1 marks the current one.
        e.name = name;
        e.vb = "Creo2.0";
        e.vs = "M110";
        e.epath = Program();
        e.mpath = VersionFolder();
        e.spath = StartDirectory();
        e.ipath = Icon();
        e.ppath = PluginFolder();
        e.iscurr = iscurr;
        return e;
    }

    // Fills every field of the form but the major version, as the user types.
    void TypePaths(RobotDialog& d) {
        d.Type(IDC_ENV_PROGRAM, Program());
        d.Type(IDC_ENV_VERSION_FOLDER, VersionFolder());
        d.Type(IDC_ENV_START_FOLDER, StartDirectory());
        d.Type(IDC_ENV_ICON, Icon());
        d.Type(IDC_ENV_PLUGIN_FOLDER, PluginFolder());
    }

    std::string EnvFile() const {
        return testsupport::ReadHostFile(dir / "module/config/env.json");
    }
    bool HasEnvFile() const { return std::filesystem::exists(dir / "module/config/env.json"); }

    // Runs the window with `step` as the user; answers its modal result.
    int Run(framework::Robot::Step step) {
        // The step is registered before DoModal, which blocks until the step closes the window;
        // any problem the robot met while running it fails the test here.
        robot.OnDialog(IDD_ENV, std::move(step));
        ui::env window;
        const int result = window.DoModal();
        EXPECT_EQ(robot.Problems(), Texts{});
        return result;
    }
};

TEST_F(EnvWindow, AFirstRunShowsOneNewCurrentEnvironmentOfTheMachinesBitness) {
    const int result = Run([&](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "环境设置");
        EXPECT_EQ(TabTexts(d), Texts{"环境1(当前)"});
        EXPECT_EQ(d.Text(IDC_ENV_NAME), "环境1");
        EXPECT_TRUE(d.dialog().IsChecked(IDC_ENV_BIT64));
        EXPECT_FALSE(d.dialog().IsChecked(IDC_ENV_BIT32));
        for (int id :
             {IDC_ENV_MAJOR_VERSION, IDC_ENV_MINOR_VERSION, IDC_ENV_PROGRAM, IDC_ENV_VERSION_FOLDER,
              IDC_ENV_START_FOLDER, IDC_ENV_ICON, IDC_ENV_PLUGIN_FOLDER})
            EXPECT_EQ(d.Text(id), "") << id;
        // A first run hides renaming, modifying and cancelling; Escape still closes the window
        // below with IDCANCEL.
        for (int id : {IDC_ENV_RENAME, IDC_ENV_MODIFY, framework::IDCANCEL})
            EXPECT_FALSE(d.IsVisible(id)) << id;
        // This OK fails on the empty major version; once the name is emptied, the next OK fails on
        // the name.
        d.Click(framework::IDOK);
        d.Type(IDC_ENV_NAME, "");
        d.Click(framework::IDOK);
        // The tabs are built anew from the names: the empty one shows the marker alone.
        EXPECT_EQ(TabTexts(d), Texts{"(当前)"});
        // A failing check puts the focus on the field at fault.
        EXPECT_EQ(d.dialog().FocusedControlId(), IDC_ENV_NAME);
        d.PressEscape();
    });
    EXPECT_EQ(result, framework::IDCANCEL);
    EXPECT_EQ(robot.MessageTexts(), (Texts{"主版本错误！", "实例名称不能为空！"}));
    // Closing after failed checks saves nothing.
    EXPECT_FALSE(HasEnvFile());
}

TEST_F(EnvWindow, TheCataloguesVersionsAreListedLastFirst) {
    Answer("GetCreoVersion", testsupport::U8(u8R"([{"creoversion_name":"Creo8.0"},)"
                                             u8R"({"creoversion_name":"Creo9.0"},)"
                                             u8R"({"creoversion_name":"Creo10.0"}])"));
    Run([&](RobotDialog& d) {
        // The catalogue's order is reversed, and no item is chosen at the start.
        EXPECT_EQ(MajorVersions(d), (Texts{"Creo10.0", "Creo9.0", "Creo8.0"}));
        EXPECT_EQ(d.dialog().ComboSelected(IDC_ENV_MAJOR_VERSION), -1);
        d.CloseBox();
    });
    ASSERT_EQ(RequestsOf("GetCreoVersion").size(), 1u);
    EXPECT_EQ(RequestsOf("GetCreoVersion")[0].size(), 1u);  // the method alone
}

TEST_F(EnvWindow, WithoutAnAnswerTheTwelveKnownVersionsAreListed) {
    // A failed request falls back to the built-in list, without a message.
    FailNext("GetCreoVersion", 500);
    Run([&](RobotDialog& d) {
        EXPECT_EQ(MajorVersions(d),
                  (Texts{"ProE4.0", "ProE5.0", "Creo1.0", "Creo2.0", "Creo3.0", "Creo4.0",
                         "Creo5.0", "Creo6.0", "Creo7.0", "Creo8.0", "Creo9.0", "Creo10.0"}));
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(), Texts{});
    // An answer that does not parse leaves the list empty instead of falling back.
    Answer("GetCreoVersion", "not json");
    Run([&](RobotDialog& d) {
        EXPECT_EQ(MajorVersions(d), Texts{});
        d.CloseBox();
    });
}

TEST_F(EnvWindow, ATypedVersionWithABlankFailsAndTheChosenItemPasses) {
    const int result = Run([&](RobotDialog& d) {
        TypePaths(d);
        // Typed text with a space differs from the listed Creo3.0 and is refused, with the focus
        // on the combo box.
        d.Type(IDC_ENV_MAJOR_VERSION, "Creo 3.0");
        d.Click(framework::IDOK);
        EXPECT_EQ(d.dialog().FocusedControlId(), IDC_ENV_MAJOR_VERSION);
        d.ChooseComboItem(IDC_ENV_MAJOR_VERSION, ItemIndex(d, "Creo3.0"));
        d.Click(framework::IDOK);
    });
    EXPECT_EQ(result, framework::IDOK);
    EXPECT_EQ(robot.MessageTexts(), Texts{"主版本错误！"});
    // Only the second OK passed, so the file holds one entry with the chosen item.
    const std::vector<::env::EnvEntry> saved = ::env::EnvStore::Load();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].vb, "Creo3.0");
}

TEST_F(EnvWindow, PickersFillTheirFieldsAndFoldersEndWithABackslash) {
    // Answers go to the pickers in the order they open; nullopt is a cancelled picker.
    robot.AnswerPickers(
        {"D:\\PTC\\Plugin", "D:\\PTC\\Work\\", std::nullopt, "Z:\\x\\creo.exe", "Z:\\x\\creo.ico"});
    Run([&](RobotDialog& d) {
        d.Click(IDC_ENV_BROWSE_PLUGIN_FOLDER);
        // A picked folder without a final backslash gets one; the next one already has it and
        // keeps a single one.
        EXPECT_EQ(d.Text(IDC_ENV_PLUGIN_FOLDER), "D:\\PTC\\Plugin\\");
        d.Click(IDC_ENV_BROWSE_START_FOLDER);
        EXPECT_EQ(d.Text(IDC_ENV_START_FOLDER), "D:\\PTC\\Work\\");
        d.Click(IDC_ENV_BROWSE_VERSION_FOLDER);  // cancelled: unchanged
        EXPECT_EQ(d.Text(IDC_ENV_VERSION_FOLDER), "");
        d.Click(IDC_ENV_BROWSE_PROGRAM);
        EXPECT_EQ(d.Text(IDC_ENV_PROGRAM), "Z:\\x\\creo.exe");
        d.Click(IDC_ENV_BROWSE_ICON);
        EXPECT_EQ(d.Text(IDC_ENV_ICON), "Z:\\x\\creo.ico");
        d.CloseBox();
    });
    // The robot records, in order, each picker's title, or its filter for file pickers.
    EXPECT_EQ(robot.Pickers(),
              (Texts{"请选择插件安装位置文件夹", "请选择起始位置文件夹", "请选择版本文件夹",
                     "应用程序(*.exe)|*.exe|", "图标文件(*.ico)|*.ico|"}));
    EXPECT_FALSE(HasEnvFile());
}

TEST_F(EnvWindow, AChosenProgramFillsTheEmptyVersionFolderAndIconFromItsLayout) {
    robot.AnswerPickers({Program()});
    Run([&](RobotDialog& d) {
        d.Click(IDC_ENV_BROWSE_PROGRAM);
        EXPECT_EQ(d.Text(IDC_ENV_VERSION_FOLDER), Windows("Creo 2.0") + "\\Common Files\\M110\\");
        EXPECT_EQ(d.Text(IDC_ENV_ICON),
                  Windows("Creo 2.0") + "\\Parametric\\install\\nt\\parametric.ico");
        // A field the user filled is never changed.
        d.Type(IDC_ENV_ICON, "D:\\mine.ico");
        // Emptying and retyping the program runs the filling again, yet the typed icon stays.
        d.Type(IDC_ENV_PROGRAM, "");
        d.Type(IDC_ENV_PROGRAM, Program());
        EXPECT_EQ(d.Text(IDC_ENV_ICON), "D:\\mine.ico");
        d.CloseBox();
    });
}

TEST_F(EnvWindow, FolderFieldsAreNormalisedOnOk) {
    Run([&](RobotDialog& d) {
        // OK normalises the folder even though the empty fields make it fail and leave the window
        // open.
        d.Type(IDC_ENV_START_FOLDER, "D:/PTC/Work");
        d.Click(framework::IDOK);
        EXPECT_EQ(d.Text(IDC_ENV_START_FOLDER), "D:\\PTC\\Work\\");
        d.CloseBox();
    });
}

TEST_F(EnvWindow, RenamingTrimsTheTabKeepsTheMarkerAndStoresTheTextAsTyped) {
    const int result = Run([&](RobotDialog& d) {
        // The tab shows the name trimmed, with the marker after it.
        d.Type(IDC_ENV_NAME, "  我的Creo  ");
        EXPECT_EQ(TabTexts(d), Texts{"我的Creo(当前)"});
        // A name that already ends with the marker still shows it once.
        d.Type(IDC_ENV_NAME, "abc(当前)");
        EXPECT_EQ(TabTexts(d), Texts{"abc(当前)"});
        d.Type(IDC_ENV_NAME, "  我的Creo  ");
        TypePaths(d);
        d.ChooseComboItem(IDC_ENV_MAJOR_VERSION, ItemIndex(d, "Creo2.0"));
        d.Click(framework::IDOK);
    });
    EXPECT_EQ(result, framework::IDOK);
    const std::vector<::env::EnvEntry> saved = ::env::EnvStore::Load();
    ASSERT_EQ(saved.size(), 1u);
    // The spaces trimmed from the tab are kept in the stored name.
    EXPECT_EQ(saved[0].name, "  我的Creo  ");
}

TEST_F(EnvWindow, DeletingTheCurrentThirdTabMakesTheSecondCurrent) {
    ASSERT_TRUE(::env::EnvStore::Save({Valid("a", 0), Valid("b", 0), Valid("c", 1)}));
    Run([&](RobotDialog& d) {
        EXPECT_EQ(TabTexts(d), (Texts{"a", "b", "c(当前)"}));
        // The window opens on the current tab, here index 2.
        EXPECT_EQ(d.dialog().TabSelected(IDC_ENV_TABS), 2);
        d.Click(IDC_ENV_DELETE);
        // With c gone, the marker moves to b, whose tab is then selected and shown.
        EXPECT_EQ(TabTexts(d), (Texts{"a", "b(当前)"}));
        EXPECT_EQ(d.dialog().TabSelected(IDC_ENV_TABS), 1);
        EXPECT_EQ(d.Text(IDC_ENV_NAME), "b");
        d.CloseBox();
    });
}

TEST_F(EnvWindow, SetCurrentMovesTheMarkerAndOnlyTheThirdIsSavedCurrent) {
    ASSERT_TRUE(::env::EnvStore::Save({Valid("a", 1), Valid("b", 0), Valid("c", 0)}));
    const int result = Run([&](RobotDialog& d) {
        d.ChooseTab(IDC_ENV_TABS, 2);
        EXPECT_EQ(d.Text(IDC_ENV_NAME), "c");
        d.Click(IDC_ENV_SET_CURRENT);
        EXPECT_EQ(TabTexts(d), (Texts{"a", "b", "c(当前)"}));
        d.Click(framework::IDOK);
    });
    EXPECT_EQ(result, framework::IDOK);
    const std::vector<::env::EnvEntry> saved = ::env::EnvStore::Load();
    ASSERT_EQ(saved.size(), 3u);
    // Weights 1, 10 and 100 sum to 100 only when the third alone is current; had a kept its flag,
    // the sum would be 101.
    EXPECT_EQ(saved[0].iscurr + 10 * saved[1].iscurr + 100 * saved[2].iscurr, 100);
}

TEST_F(EnvWindow, AFailingSecondEnvironmentIsSelectedAndNothingIsSaved) {
    ::env::EnvEntry broken = Valid("b", 0);
    // The second entry fails only on its icon, which does not exist.
    broken.ipath = Windows("missing.ico");
    ASSERT_TRUE(::env::EnvStore::Save({Valid("a", 1), broken}));
    const std::string before = EnvFile();
    Run([&](RobotDialog& d) {
        d.Click(framework::IDOK);
        // OK switches to the failing entry's tab and focuses the field at fault.
        EXPECT_EQ(d.dialog().TabSelected(IDC_ENV_TABS), 1);
        EXPECT_EQ(d.Text(IDC_ENV_NAME), "b");
        EXPECT_EQ(d.dialog().FocusedControlId(), IDC_ENV_ICON);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(), Texts{"图标文件路径不存在！"});
    // The file stays byte for byte as it was.
    EXPECT_EQ(EnvFile(), before);
}

TEST_F(EnvWindow, AddingAndEditingThenClosingSavesNothing) {
    ASSERT_TRUE(::env::EnvStore::Save({Valid("a", 1)}));
    const std::string before = EnvFile();
    Run([&](RobotDialog& d) {
        d.Click(IDC_ENV_ADD);
        // Add appends a tab with a fresh name and empty fields, and shows it.
        EXPECT_EQ(TabTexts(d), (Texts{"a(当前)", "环境2"}));
        EXPECT_EQ(d.Text(IDC_ENV_NAME), "环境2");
        EXPECT_EQ(d.Text(IDC_ENV_PROGRAM), "");
        d.Click(IDC_ENV_BIT32);
        // The bitness is kept per entry: switching tabs shows each entry's own choice.
        d.ChooseTab(IDC_ENV_TABS, 0);
        EXPECT_TRUE(d.dialog().IsChecked(IDC_ENV_BIT64));
        d.ChooseTab(IDC_ENV_TABS, 1);
        EXPECT_TRUE(d.dialog().IsChecked(IDC_ENV_BIT32));
        d.CloseBox();
    });
    // Closing by the box drops the added entry and the edits.
    EXPECT_EQ(EnvFile(), before);
}

// The whole start-up with the real windows. Only the test's own children count
// as running programs: an xtop.exe of another test must not look like Creo.
class StartupWithEnvWindow : public EnvWindow {
  protected:
    StartupWithEnvWindow() {
        // The seams in use are kept and put back by the destructor, so later tests start from
        // them.
        previousSeams = app::GetStartupSeams();
        app::InstallWindows();
        platform::processes::LimitSnapshotToChildrenForTesting(true);
    }
    ~StartupWithEnvWindow() override {
        // Undone in the reverse order of the constructor.
        platform::processes::LimitSnapshotToChildrenForTesting(false);
        app::SetStartupSeams(previousSeams);
    }
    app::StartupSeams previousSeams;
};

TEST_F(StartupWithEnvWindow, AFirstRunSetsUpAnEnvironmentAndGoesOnToTheSearch) {
    // The picker answers go, in order, to the program, start-folder and plug-in-folder buttons
    // clicked below.
    robot.AnswerPickers({Program(), Windows("Work"), Windows("Plugin")});
    robot.OnDialog(IDD_ENV, [&](RobotDialog& d) {
        d.ChooseComboItem(IDC_ENV_MAJOR_VERSION, ItemIndex(d, "Creo2.0"));
        d.Type(IDC_ENV_MINOR_VERSION, "M110");
        d.Click(IDC_ENV_BROWSE_PROGRAM);  // fills the version folder and the icon
        d.Click(IDC_ENV_BROWSE_START_FOLDER);
        d.Click(IDC_ENV_BROWSE_PLUGIN_FOLDER);
        d.Click(framework::IDOK);
    });
    robot.OnDialog(IDD_SEARCH, [](RobotDialog& d) { d.CloseBox(); });
    // With no environment saved, MainDlg first runs the environment window and then the search
    // window; it answers 1 once the search window is closed.
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(robot.ShownDialogs(), (std::vector<int>{IDD_ENV, IDD_SEARCH}));
    EXPECT_EQ(robot.Problems(), Texts{});
    // The file is tab-indented with its keys in alphabetical order; sys stays empty, and bit
    // follows the faked 64-bit machine.
    const std::string expected =
        "[\n\t{\n"
        "\t\t\"bit\" : 64,\n"
        "\t\t\"epath\" : " +
        Json(Program()) +
        ",\n"
        "\t\t\"ipath\" : " +
        Json(Icon()) +
        ",\n"
        "\t\t\"iscurr\" : 1,\n"
        "\t\t\"mpath\" : " +
        Json(VersionFolder()) +
        ",\n"
        "\t\t\"name\" : \"环境1\",\n"
        "\t\t\"ppath\" : " +
        Json(PluginFolder()) +
        ",\n"
        "\t\t\"spath\" : " +
        Json(StartDirectory()) +
        ",\n"
        "\t\t\"sys\" : \"\",\n"
        "\t\t\"vb\" : \"Creo2.0\",\n"
        "\t\t\"vs\" : \"M110\"\n"
        "\t}\n]\n";
    EXPECT_EQ(EnvFile(), expected);
    // The saved entry also becomes the current environment in memory.
    EXPECT_EQ(::env::CurrentEnv.spath, StartDirectory());
}

TEST_F(StartupWithEnvWindow, CancellingWithAnInvalidEnvironmentEndsTheRun) {
    robot.OnDialog(IDD_ENV, [](RobotDialog& d) {
        d.Type(IDC_ENV_NAME, "改了");
        // Escape with the form still incomplete leaves no valid environment.
        d.PressEscape();
    });
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(robot.ShownDialogs(), std::vector<int>{IDD_ENV});
    EXPECT_FALSE(HasEnvFile());
    // Nothing is written: neither the environment file nor Work/config.pro.
    EXPECT_FALSE(std::filesystem::exists(dir / "Work/config.pro"));
    int code = -1;
    // The run ends through a quit request with code 0.
    EXPECT_TRUE(framework::TakeQuitRequest(&code));
    EXPECT_EQ(code, 0);
}

TEST_F(StartupWithEnvWindow, TheEnvironmentButtonRunsTheWindowAndThenInsistsOnAValidEnvironment) {
    ASSERT_TRUE(::env::EnvStore::Save({Valid("a", 1)}));
    robot.OnDialog(IDD_SEARCH, [&](RobotDialog& d) {
        // This handler answers the window that the first button click opens; the entry is still
        // valid, so OK closes it and no quit is pending.
        robot.OnDialog(IDD_ENV, [](RobotDialog& e) { e.Click(framework::IDOK); });
        d.Click(IDC_ENV_BUTTON);
        EXPECT_FALSE(framework::IsQuitPending());
        // Removing the program makes the saved entry invalid.
        std::filesystem::remove(dir / "Creo 2.0/Parametric/bin/parametric.exe");
        // Invalid now: the button's window, then the start-up's loop opens it
        // once more; cancelled with the environment still invalid, the run ends.
        robot.OnDialog(IDD_ENV, [](RobotDialog& e) { e.CloseBox(); });
        robot.OnDialog(IDD_ENV, [](RobotDialog& e) { e.CloseBox(); });
        d.Click(IDC_ENV_BUTTON);
    });
    EXPECT_EQ(app::MainDlg(), 1);
    // The search window comes first, then the first button's window, then the two windows closed
    // by the box.
    EXPECT_EQ(robot.ShownDialogs(), (std::vector<int>{IDD_SEARCH, IDD_ENV, IDD_ENV, IDD_ENV}));
    // Both windows closed on an invalid environment end the run with a quit request.
    EXPECT_TRUE(framework::TakeQuitRequest());
    EXPECT_EQ(robot.Problems(), Texts{});
}

}  // namespace
