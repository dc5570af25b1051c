// The mirror's index: written and read back, refused when damaged, and the
// catalogue answers made from it.
#include "catalog/mirror_index.h"

#include <gtest/gtest.h>

#include "catalog/catalog_api.h"
#include "catalog/catalogue_mirror.h"

namespace {

using catalog::MirrorIndex;

// Every number is written as text, as a catalogue answer gives it; attachment_id is pluginId * 10,
// so plug-in 101 leads to 1010, the archive SampleIndex adds.
Json::Value Record(int pluginId, int instanceId, const char* name, const char* type = "dll") {
    Json::Value object(Json::objectValue);
    object["qun_id"] = "1";
    object["plugin_id"] = std::to_string(pluginId);
    object["plugin_name"] = name;
    object["plugin_desc"] = "\xe6\xb5\x8b\xe9\x87\x8f";  // 测量, UTF-8 as in an answer
    object["instance_id"] = std::to_string(instanceId);
    object["instance_type"] = type;
    object["attachment_id"] = std::to_string(pluginId * 10);
    return object;
}

MirrorIndex SampleIndex() {
    MirrorIndex index;
    // The catalogue for 64-bit Creo7.0; every record below goes into it.
    catalog::MirrorCatalogue& catalogue = catalog::MirrorCatalogueFor(index, 64, "Creo7.0");
    catalog::KeepPluginRecord(index, catalogue, Record(101, 1001, "qvmeasure"));
    catalog::KeepPluginRecord(index, catalogue, Record(102, 2001, "batchprint"));
    // A newer version replaces the record; the older instance still leads to it.
    catalog::KeepPluginRecord(index, catalogue, Record(101, 1101, "qvmeasure"));
    // Group 1's answer is set directly, holding only batchprint.
    catalogue.groups[1] = {Record(102, 2001, "batchprint")};
    // A member of a group installed whole, without the group's answer.
    Json::Value moldbase = Record(201, 3001, "moldbase");
    moldbase["qun_id"] = "2";
    moldbase["qun_isall"] = "1";
    // Group 2 gets no entry in groups, only this record marked qun_isall.
    catalog::KeepPluginRecord(index, catalogue, moldbase);
    // The archive's name, its size of 42 and a 64-character hash; the damaged-index cases edit
    // each of these.
    index.archives[1010] = {"1010.zip", 42, std::string(64, 'a')};
    return index;
}

std::vector<catalog::PluginRecord> Answer(const MirrorIndex& index, const std::string& method,
                                          const std::vector<catalog::CatalogApi::Field>& fields) {
    std::string answer;
    EXPECT_TRUE(catalog::AnswerFromMirror(index, method, fields, answer));
    catalog::PluginRecordList records;
    EXPECT_TRUE(catalog::CatalogApi::ReadRecords(answer, records)) << answer;
    return records;
}

TEST(MirrorIndex, IsWrittenAndReadBack) {
    const MirrorIndex index = SampleIndex();
    ASSERT_EQ(index.catalogues[0].plugins.size(), 3u);
    EXPECT_EQ(index.instances,
              (std::map<int, int>{{1001, 101}, {1101, 101}, {2001, 102}, {3001, 201}}));
    const std::optional<MirrorIndex> read =
        catalog::ReadMirrorIndexText(catalog::WriteMirrorIndexText(index));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, index);
}

TEST(MirrorIndex, ADamagedIndexIsRefused) {
    const std::string good = catalog::WriteMirrorIndexText(SampleIndex());
    // Replaces the first occurrence of `from` in the good text; the EXPECT_NE makes sure the
    // spelling exists, else a case would only retest the good index.
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Refused: empty, cut in half, not an object, another format, archive names that climb out of
    // the folder or are empty, a hash one character short, a negative size, and an instance key
    // that is no number.
    for (const std::string& bad : {
             std::string(),
             good.substr(0, good.size() / 2),
             std::string("[]"),
             with("\"format\" : 1", "\"format\" : 2"),
             with("\"1010.zip\"", "\"../../config.pro\""),
             with("\"1010.zip\"", "\"..\\\\x.zip\""),
             with("\"1010.zip\"", "\"\""),
             with(std::string(64, 'a'), std::string(63, 'a')),
             with("\"size\" : 42", "\"size\" : -1"),
             with("\"1101\" : 101", "\"x1\" : 101"),
         })
        EXPECT_FALSE(catalog::ReadMirrorIndexText(bad)) << bad;
}

TEST(MirrorIndex, AnswersTheCatalogueMethodsForItsCreoVersionAndBitness) {
    const MirrorIndex index = SampleIndex();
    const std::vector<catalog::CatalogApi::Field> creo7 = {{"instance_bit", "64"},
                                                           {"instance_creoversion", "Creo7.0"}};
    auto with = [&creo7](std::vector<catalog::CatalogApi::Field> more) {
        more.insert(more.begin(), creo7.begin(), creo7.end());
        return more;
    };
    EXPECT_EQ(Answer(index, "search", creo7).size(), 3u);
    // "PRINT" finds batchprint, so the key matches regardless of case; "测量" matches each record's
    // description, so all three are found.
    EXPECT_EQ(Answer(index, "search", with({{"key", "PRINT"}})).size(), 1u);
    EXPECT_EQ(Answer(index, "search", with({{"key", "测量"}})).size(), 3u);
    // Bitness is part of the match: the 32-bit request finds nothing in the 64-bit catalogue.
    EXPECT_TRUE(
        Answer(index, "search", {{"instance_bit", "32"}, {"instance_creoversion", "Creo7.0"}})
            .empty());
    // Group 1 answers from groups[1]; group 2 has no answer because its plug-ins are installed
    // whole.
    EXPECT_EQ(Answer(index, "GetQunByID", with({{"key", "1"}})).size(), 1u);
    // Never a part of a group that is installed whole.
    EXPECT_TRUE(Answer(index, "GetQunByID", with({{"key", "2"}})).empty());

    // An installed older instance finds its plug-in's newest record.
    const auto newest =
        Answer(index, "GetInstanceByID", with({{"instance_type", "DLL"}, {"key", "1001"}}));
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].instance_id, 1101);
    // The type must still match: "java" finds nothing, and neither does instance 999, which is
    // absent from instances.
    EXPECT_TRUE(Answer(index, "GetInstanceByID", with({{"instance_type", "java"}, {"key", "1001"}}))
                    .empty());
    EXPECT_TRUE(
        Answer(index, "GetInstanceByID", with({{"instance_type", "dll"}, {"key", "999"}})).empty());

    std::string answer;
    // A method the mirror does not know makes AnswerFromMirror return false.
    EXPECT_FALSE(catalog::AnswerFromMirror(index, "love", {{"plugin_id", "101"}}, answer));
}

}  // namespace
