// The windows of a seat whose config\qvx.ini names a mirror folder: the
// search window, an install, likes and feedback, with the catalogue out of
// reach (a second demo catalogue stands in for it and must stay unasked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/catalog_host.h"
#include "install/catalogue_downloads.h"
#include "install/mirror_writer.h"
#include "install_test.h"
#include "ui/search.h"
#include "ui/templates/resource_ids.h"

namespace {

using namespace ui;
using framework::RobotDialog;

// Reporter for writing the mirror: it drops all progress, and any message it is given fails the
// test.
class QuietReporter : public install::InstallReporter {
  public:
    void SetPhase(const std::string&) override {}
    void SetPercentText(const std::string&) override {}
    void SetProgress(int) override {}
    void SetDetail(const std::string&) override {}
    void AppendLog(const std::string&) override {}
    void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
};

class MirrorWindows : public InstallTest {
  protected:
    // The mirror is written while the first demo catalogue is still the host. Only afterwards is
    // the host switched to `offline`, whose request log then shows any catalogue access by the
    // windows.
    MirrorWindows() {
        WriteMirror({"qvmeasure", "batchprint"});
        catalog::SetCatalogHostForTesting(offline.host());
        testsupport::WriteHostFile(dir / "module/config/qvx.ini",
                                   "[MIRROR]\r\nDIR=" + MirrorFolder() + "\r\n");
    }

    std::string MirrorFolder() const {
        return platform::files::ToWindowsPath((dir / "mirror").string());
    }

    // The mirror an administrator made with the catalogue in reach.
    void WriteMirror(const std::vector<std::string>& names) {
        // Opens the mirror for 64-bit Creo7.0, the same settings as the test environment.
        auto opened = install::MirrorWriter::Open(MirrorFolder(), 0, 64, "Creo7.0");
        ASSERT_TRUE(opened.writer);
        std::vector<Json::Value> objects;
        // All catalogue objects for that environment; only the entries named in `names` are passed
        // to the writer.
        ASSERT_TRUE(
            catalog::CatalogApi::SearchObjects(catalog::Catalogue(), 64, "Creo7.0", objects));
        install::CatalogueDownloads downloads;
        QuietReporter reporter;
        for (const install::CatalogueEntry& entry : install::CatalogueEntries(objects)) {
            for (const std::string& name : names) {
                if (entry.record.plugin_name == name) {
                    EXPECT_FALSE(opened.writer->Keep(entry, downloads, reporter)) << name;
                }
            }
        }
        // Save must succeed, since the windows read the mirror's saved index.
        ASSERT_TRUE(opened.writer->Save());
    }

    static int RowOf(const std::string& name) {
        for (std::size_t row = 0; row < SearchResults.size(); ++row)
            if (SearchResults[row].plugin_name == name) return static_cast<int>(row);
        return -1;
    }

    catalogtest::DemoCatalog offline;
};

// With the mirror, the search lists only its two plug-ins, and install works from it. Like,
// introduction and feedback each show the not-in-mirror message instead of asking the catalogue.
TEST_F(MirrorWindows, SearchAndInstallFromTheMirrorAndSayWhatItCannotDo) {
    RunSearchWindow([&](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "插件搜索 - 镜像文件夹 " + MirrorFolder());
        ASSERT_EQ(d.RowCount(IDC_RESULT_LIST), 2);
        ASSERT_GE(RowOf("qvmeasure"), 0);

        robot.OnDialog(IDD_INSTALLPLUGIN, [](RobotDialog& install) { install.WaitUntilClosed(); });
        robot.ChooseMenuCommand(ID_INSTALL_PLUGIN);
        d.RightClickRow(IDC_RESULT_LIST, RowOf("qvmeasure"));
        d.Click(IDC_SEARCH_BUTTON);
        EXPECT_EQ(d.Cell(IDC_RESULT_LIST, RowOf("qvmeasure"), search::kStatusColumn), "已安装");

        // Each of these two commands adds one not-in-mirror message.
        for (int command : {ID_LIKE_PLUGIN, ID_PLUGIN_INTRO}) {
            robot.ChooseMenuCommand(command);
            d.RightClickRow(IDC_RESULT_LIST, RowOf("batchprint"));
        }
        robot.OnDialog(IDD_QUESTION, [](RobotDialog& form) {
            form.ChooseComboItem(IDC_QUESTION_TYPE, 1);
            form.Type(IDC_QUESTION_LINKMAN, "张三");
            form.Type(IDC_QUESTION_LINKMAIL, "z@example.com");
            form.Type(IDC_QUESTION_DESC, "无法安装");
            form.Click(IDC_QUESTION_SUBMIT);
            form.CloseBox();
        });
        // The feedback form is filled in and submitted, and the submit also gives the
        // not-in-mirror message.
        d.Click(IDC_FEEDBACK_BUTTON);
        d.CloseBox();
    });
    EXPECT_NE(RegistrationText().find("NAME qvmeasure"), std::string::npos);
    const std::string cannot(catalog::CatalogApi::kNotInMirrorMessage);
    EXPECT_EQ(robot.MessageTexts(), (std::vector<std::string>{cannot, cannot, cannot}));
    EXPECT_TRUE(offline.Requests().empty());
}

// With a PUBKEY line in qvx.ini, the mirror written without a signature file is refused: the list
// stays empty and one message names the folder and the missing .minisig file.
TEST_F(MirrorWindows, AnUnsignedMirrorIsRefusedWhenKeysAreConfigured) {
    testsupport::WriteHostFile(
        dir / "module/config/qvx.ini",
        "[MIRROR]\r\nDIR=" + MirrorFolder() +
            "\r\nPUBKEY=RWSf2cdbygFe1CZ2SrH9VvcY9Zn5MqWH/46WAdD2r62fozEwvEMkzubg\r\n");
    RunSearchWindow([&](RobotDialog& d) {
        EXPECT_EQ(d.RowCount(IDC_RESULT_LIST), 0);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(),
              std::vector<std::string>{
                  "镜像文件夹“" + MirrorFolder() +
                  "”的镜像索引没有签名（缺少 qvx-mirror.json.minisig），不能使用。"});
    EXPECT_TRUE(offline.Requests().empty());
}

}  // namespace
