/*
 * Checks the SHA-256 helpers in three areas: one-shot and streamed digests against the listed
 * vectors, digests of files, and the checks and comparison of hex digest strings. The streamed
 * Hasher takes Update calls of any size, and Finish both returns the digest and resets the hasher
 * for the next message.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "testsupport/temp_dir.h"

namespace {

namespace sha256 = platform::sha256;

struct Vector {
    std::string message;
    const char* digest;
};

// The test vectors of FIPS 180-4's examples and NIST's byte-oriented set.
std::vector<Vector> StandardVectors() {
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}

TEST(Sha256, StandardVectorsWholeAndInPieces) {
    for (const Vector& vector : StandardVectors()) {
        SCOPED_TRACE(vector.message.substr(0, 20));
        EXPECT_EQ(sha256::HexDigest(vector.message), vector.digest);
        // Pieces of odd sizes, across the 64-byte blocks, give the same digest.
        sha256::Hasher hasher;
        // Piece sizes grow by 7 from 1 (1, 8, 15, 22, 29 and so on), so the pieces start at 0, 1,
        // 9, 24 and 46, and the piece at 46 already spans the 64-byte boundary. An empty message
        // feeds nothing, and Finish yields the empty-string digest.
        for (std::size_t at = 0, piece = 1; at < vector.message.size(); at += piece, piece += 7)
            hasher.Update(std::string_view(vector.message).substr(at, piece));
        EXPECT_EQ(sha256::ToHex(hasher.Finish()), vector.digest);
        // Finish starts the hasher over.
        hasher.Update("abc");
        EXPECT_EQ(sha256::ToHex(hasher.Finish()), StandardVectors()[1].digest);
    }
}

TEST(Sha256, FileDigestReadsTheWholeFile) {
    testsupport::TempDir dir;
    const std::string path =
        platform::files::ToWindowsPath(testsupport::U8(dir.path().u8string())) + "\\a.bin";
    ASSERT_TRUE(platform::files::WriteFile(path, std::string(1000000, 'a')));
    // Index 4 is the million-'a' vector, the same bytes that were written to the file; value_or
    // turns a failed read into an empty string that cannot match.
    EXPECT_EQ(sha256::FileHexDigest(path).value_or(""), StandardVectors()[4].digest);
    EXPECT_FALSE(sha256::FileHexDigest(path + ".missing"));
}

TEST(Sha256, HexDigestsAreCheckedAndComparedWithoutCase) {
    const std::string digest = StandardVectors()[1].digest;
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(sha256::IsHexDigest(digest));
    EXPECT_TRUE(sha256::IsHexDigest(upper));
    EXPECT_TRUE(sha256::SameHexDigest(digest, upper));
    EXPECT_FALSE(sha256::SameHexDigest(digest, StandardVectors()[0].digest));
    // Each of these is rejected in turn: an empty string, 63 characters, 65 characters, a non-hex
    // letter and a leading blank; the last two are at the full 64 characters.
    for (const std::string& bad : {std::string(), digest.substr(1), digest + "0",
                                   "g" + digest.substr(1), " " + digest.substr(1)})
        EXPECT_FALSE(sha256::IsHexDigest(bad)) << bad;
}

}  // namespace
