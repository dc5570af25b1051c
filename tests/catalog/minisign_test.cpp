// The signature reader and verifier against keys and signatures the real
// minisign program makes while the test runs, in both of its forms.
#include <gtest/gtest.h>

#include "catalog/minisign.h"
#include "testsupport/minisign.h"
#include "testsupport/temp_dir.h"

namespace {

using catalog::SignatureCheck;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// Each test gets a fresh temporary folder with two key pairs made by the minisign tool, "ours" and
// "theirs", and the message written as index.json.
class Minisign : public ::testing::Test {
  protected:
    Minisign() {
        // MakeMinisignKeys returns the public key text, which ReadMinisignKey turns into a key;
        // the secret key is left in the folder as "<name>.key" for Signed.
        ours = *catalog::ReadMinisignKey(testsupport::MakeMinisignKeys(temp.path(), "ours"));
        theirs = *catalog::ReadMinisignKey(testsupport::MakeMinisignKeys(temp.path(), "theirs"));
        WriteHostFile(message, kMessage);
    }

    // `message` signed with `key`, as the signature file's text.
    std::string Signed(const char* key, bool legacy, const std::string& comment = {}) {
        // Each call writes the same index.json.minisig, so its text must be read before the next
        // signature replaces it.
        testsupport::MinisignSign(temp.path() / (std::string(key) + ".key"), message, legacy,
                                  comment);
        return ReadHostFile(temp.path() / "index.json.minisig");
    }

    // The file signed and the bytes verified are both kMessage, so any change to the expected
    // bytes is made in memory only.
    static constexpr std::string_view kMessage = "{\"format\": 1}\n";
    testsupport::TempDir temp;
    std::filesystem::path message = temp.path() / "index.json";
    catalog::MinisignKey ours;
    catalog::MinisignKey theirs;
};

TEST_F(Minisign, BothFormsVerifyAndEveryChangeIsCaught) {
    // legacy false makes the prehashed form, which is why prehashed is expected to equal !legacy.
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy" : "prehashed");
        const std::string text = Signed("ours", legacy, "made 2026-12-13");
        const auto signature = catalog::ReadMinisignSignature(text);
        ASSERT_TRUE(signature);
        EXPECT_EQ(signature->prehashed, !legacy);
        EXPECT_EQ(signature->trustedComment, "made 2026-12-13");
        EXPECT_EQ(catalog::CheckMinisignSignature(*signature, ours, kMessage),
                  SignatureCheck::Valid);
        // A key with another id is reported as OtherKey before any signature check.
        EXPECT_EQ(catalog::CheckMinisignSignature(*signature, theirs, kMessage),
                  SignatureCheck::OtherKey);
        EXPECT_EQ(catalog::CheckMinisignSignature(*signature, ours, "{\"format\": 2}\n"),
                  SignatureCheck::BytesChanged);
        EXPECT_EQ(catalog::CheckMinisignSignature(*signature, ours, std::string(kMessage) + " "),
                  SignatureCheck::BytesChanged);
        catalog::MinisignSignature edited = *signature;
        edited.trustedComment = "made 2027-01-01";
        EXPECT_EQ(catalog::CheckMinisignSignature(edited, ours, kMessage),
                  SignatureCheck::CommentChanged);
        // Another key that claims our key id.
        catalog::MinisignKey impostor = theirs;
        impostor.id = ours.id;
        // The id matches, so the check goes on to the signature itself, which fails under the
        // wrong key and is reported as BytesChanged, not OtherKey.
        EXPECT_EQ(catalog::CheckMinisignSignature(*signature, impostor, kMessage),
                  SignatureCheck::BytesChanged);
    }
}

TEST_F(Minisign, KeysReadFromTheLineOrThePublicKeyFileAndShowTheirId) {
    const std::string file = ReadHostFile(temp.path() / "ours.pub");
    const auto fromFile = catalog::ReadMinisignKey(file);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->key, ours.key);
    // minisign names the key by its id in the file's comment.
    EXPECT_NE(file.find("minisign public key " + catalog::KeyIdText(ours.id)), std::string::npos);
    std::string windowsLines = file;
    // Puts '\r' before each '\n'; adding 2 steps past the inserted '\r' and that '\n', so "a\nb\n"
    // becomes "a\r\nb\r\n" and no newline is seen twice.
    for (std::size_t at = 0; (at = windowsLines.find('\n', at)) != std::string::npos; at += 2)
        windowsLines.insert(at, "\r");
    EXPECT_TRUE(catalog::ReadMinisignKey(windowsLines));
}

TEST_F(Minisign, MalformedKeysAndSignaturesAreNotRead) {
    const std::string key = testsupport::MakeMinisignKeys(temp.path(), "ours");
    const std::string text = Signed("ours", false);
    // Start offsets of lines two to four of the signature file: untrusted comment, signature,
    // trusted comment, then the comment's signature.
    const std::size_t line2 = text.find('\n') + 1;
    const std::size_t line3 = text.find('\n', line2) + 1;
    const std::size_t line4 = text.find('\n', line3) + 1;
    std::string otherAlgorithm = text;
    // Replacing the first two characters of the signature line changes its leading algorithm bytes
    // while keeping valid base64 of the same length.
    otherAlgorithm.replace(line2, 2, "RX");  // "Eq": no such algorithm
    const struct {
        const char* name;
        std::string text;
    } signatures[] = {
        {"empty", ""},
        {"three lines", text.substr(0, line4)},
        {"five lines", text + "extra\n"},
        {"no untrusted comment", "comment: x\n" + text.substr(line2)},
        {"no trusted comment", text.substr(0, line3) + "comment: x\n" + text.substr(line4)},
        {"signature cut short", text.substr(0, line2) + text.substr(line2 + 4)},
        {"not base64", text.substr(0, line2) + "!" + text.substr(line2 + 1)},
        {"other algorithm", otherAlgorithm},
        {"comment signature cut short", text.substr(0, text.size() - 5) + "\n"},
        {"trusted comment too long", text.substr(0, line3) + "trusted comment: " +
                                         std::string(9000, 'x') + "\n" + text.substr(line4)},
    };
    // Each damaged text must be refused as a whole; a partly read signature counts as failure.
    for (const auto& signature : signatures)
        EXPECT_FALSE(catalog::ReadMinisignSignature(signature.text)) << signature.name;
    // Refused keys: too short, too long, another algorithm, two key lines, a line before the key
    // that is not the public key file's own comment, and text of the right length that is all
    // padding.
    const std::string keys[] = {
        "",
        key.substr(1),
        key + "A",
        "RU" + key.substr(2),  // "Ed" is the only key algorithm
        key + "\n" + key,
        "comment\n" + key,
        std::string(key.size(), '='),
    };
    for (const std::string& bad : keys) EXPECT_FALSE(catalog::ReadMinisignKey(bad)) << bad;
}

}  // namespace
