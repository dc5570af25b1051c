// A mirror its administrator signs with the real minisign program, used by a
// seat that trusts the administrator's key: each way of tampering with the
// share is refused before anything of it is used, and nothing changes.
#include "cli/mirror_seat.h"
#include "platform/sha256.h"
#include "testsupport/minisign.h"

namespace clitest {
namespace {

class SignedMirror : public MirrorSeat {
  protected:
    SignedMirror() {
        fs::create_directories(dir / "keys");
        ours = testsupport::MakeMinisignKeys(dir / "keys", "ours");
        theirs = testsupport::MakeMinisignKeys(dir / "keys", "theirs");
        moreSettings = "[MIRROR]\r\nPUBKEY=" + ours + "\r\n";
    }

    fs::path Index() const { return MirrorHost() / "qvx-mirror.json"; }
    fs::path Signature() const { return MirrorHost() / "qvx-mirror.json.minisig"; }

    void Sign(const char* key = "ours", bool legacy = false) {
        testsupport::MinisignSign(dir / "keys" / (std::string(key) + ".key"), Index(), legacy);
    }

    // An install from the mirror that must be refused for `reason`, with
    // nothing installed and no request made.
    void ExpectRefused(const char8_t* reason) {
        SCOPED_TRACE(testsupport::Utf8FromGbk(GbkFromUtf8(U8(reason))));
        const std::string before = Qvxreg();
        const testsupport::ProgramResult result = RunOffline({"install", "batchprint"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(ConsoleFromGbk("镜像文件夹“" + MirrorFolder() + "”")),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(Console(reason)), std::string::npos) << result.err;
        EXPECT_EQ(Qvxreg(), before);
        EXPECT_FALSE(fs::exists(dir / "Plugin/qvtools/batchprint"));
        EXPECT_TRUE(offline.Requests().empty());
    }

    std::string ours;
    std::string theirs;
};

TEST_F(SignedMirror, InstallsWhenSignedAndRefusesEveryTampering) {
    testsupport::ProgramResult result = Mirror({"qvmeasure", "batchprint"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The administrator is told how to sign what was written.
    EXPECT_NE(result.err.find("minisign -Sm \"" + MirrorFolder() + "qvx-mirror.json\""),
              std::string::npos)
        << result.err;
    ExpectRefused(u8"的镜像索引没有签名");

    Sign();
    result = RunOffline({"install", "qvmeasure"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Registered("qvmeasure"));
    const std::string index = ReadHostFile(Index());
    const std::string signature = ReadHostFile(Signature());

    // An archive replaced, and its size and digest in the index to match.
    const fs::path archive = MirrorHost() / "archives/13.zip";
    const std::string original = ReadHostFile(archive);
    const std::string replaced = original + "more";
    WriteHostFile(archive, replaced);
    std::string forged = index;
    const std::size_t digest = forged.find(platform::sha256::HexDigest(original));
    ASSERT_NE(digest, std::string::npos);
    forged.replace(digest, 64, platform::sha256::HexDigest(replaced));
    const std::string size = "\"size\" : " + std::to_string(original.size());
    ASSERT_NE(forged.find(size), std::string::npos) << forged;
    forged.replace(forged.find(size), size.size(), "\"size\" : " + std::to_string(replaced.size()));
    WriteHostFile(Index(), forged);
    ExpectRefused(u8"的镜像索引在签名之后被改动过");
    WriteHostFile(archive, original);
    WriteHostFile(Index(), index);

    fs::remove(Signature());
    ExpectRefused(u8"的镜像索引没有签名");

    Sign("theirs");
    ExpectRefused(u8"的镜像索引不是用本机信任的公钥签名的");

    std::string edited = signature;
    edited.insert(edited.find("\ntrusted comment: ") + 18, "x");
    WriteHostFile(Signature(), edited);
    ExpectRefused(u8"的签名中的可信注释被改动过");

    WriteHostFile(Signature(), "untrusted comment: nothing\nnot a signature\n");
    ExpectRefused(u8"的签名文件 qvx-mirror.json.minisig 已损坏");

    // The share put back to the older signed index, after a newer one was
    // used: refused as a rollback.
    ASSERT_EQ(Mirror({"paramedit"}).exitCode, 0);
    Sign("ours", true);
    result = RunOffline({"install", "paramedit"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    WriteHostFile(Index(), index);
    WriteHostFile(Signature(), signature);
    ExpectRefused(u8"比本环境上次使用的");
}

TEST_F(SignedMirror, KeysFromTheCommandLineAndKeysThatCannotBeRead) {
    ASSERT_EQ(Mirror({"batchprint"}).exitCode, 0);
    Sign("theirs");
    // A key change: the seat trusts both the old key and the new one.
    moreSettings = "[MIRROR]\r\nPUBKEY=" + ours + " , " + theirs + "\r\n";
    EXPECT_EQ(RunOffline({"install", "batchprint"}).exitCode, 0);

    moreSettings.clear();
    testsupport::ProgramResult result =
        RunOffline({"install", "batchprint", "--overwrite", "--mirror-key", ours});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"的镜像索引不是用本机信任的公钥签名的")), std::string::npos)
        << result.err;
    result = RunOffline({"install", "batchprint", "--overwrite", "--mirror-key", theirs});
    EXPECT_EQ(result.exitCode, 0) << result.err;

    result = RunOffline({"install", "batchprint", "--mirror-key", "RWQnotakey"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(Console(u8"镜像公钥“RWQnotakey”无法识别")), std::string::npos)
        << result.err;
    moreSettings = "[MIRROR]\r\nPUBKEY=RWQnotakey\r\n";
    result = RunOffline({"install", "batchprint", "--overwrite"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"镜像公钥“RWQnotakey”无法识别")), std::string::npos)
        << result.err;
    EXPECT_TRUE(offline.Requests().empty());
}

}  // namespace
}  // namespace clitest
