/*
 * Reads and writes config\env.json beside the module. ReadArray loads the bytes, converts them to
 * UTF-8 with EnvFileToUtf8 and parses them with JsonCpp. EntryFromJson then maps each element to
 * an EnvEntry with GBK texts, tolerating wrong types. Save runs the other way: EntryToJson
 * converts texts to UTF-8, toStyledString writes the text, and DecodeWriterEscapes turns its
 * escapes back into GBK bytes before ReplaceFile. LoadCurrentEnvironment and LoadEnvironmentNamed
 * reread the file on each call and add trailing backslashes to the folders.
 */
#include "env/env_store.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <optional>

#include "env/env_file_text.h"
#include "platform/files.h"
#include "support/gbk_text.h"
#include "support/module_folder.h"
#include "support/text_encoding.h"

namespace env {
namespace {

// The file's array, or nothing when the file holds no array.
std::optional<Json::Value> ReadArray() {
    const std::optional<std::string> bytes = platform::files::ReadFile(EnvStore::Path());
    // A missing or unreadable file gives no array, so Load returns an empty list.
    if (!bytes) return std::nullopt;
    const std::string text = EnvFileToUtf8(*bytes);
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return std::nullopt;
        }
    } catch (const std::exception&) {  // nested too deep
        return std::nullopt;
    }
    if (!root.isArray()) return std::nullopt;
    return root;
}

std::string TextField(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    // A missing key reads as null through the const operator[], so it gives an empty text like any
    // non-string.
    if (!value.isString()) return {};
    std::string text = value.asString();
    // Converts in place from the file's UTF-8 back to the GBK the rest of the tool works in.
    support::Utf8ToAnsi(text);
    return text;
}

int32_t IntegerField(const Json::Value& object, const char* key, int32_t fallback) {
    const Json::Value& value = object[key];
    // Only an integer value is taken; the string "64" gives the fallback.
    return value.isInt() ? value.asInt() : fallback;
}

// Null is false, a number is true when not zero, a boolean is itself.
bool IsCurrent(const Json::Value& element) {
    if (!element.isObject()) return false;
    const Json::Value& value = element["iscurr"];
    // A number is true when non-zero; a string such as "1" is false.
    return (value.isBool() || value.isNumeric()) && value.asBool();
}

EnvEntry EntryFromJson(const Json::Value& element) {
    EnvEntry entry;
    // A non-object element still takes a slot, so indices stay aligned with the file's elements.
    if (!element.isObject()) return entry;
    entry.name = TextField(element, "name");
    entry.vb = TextField(element, "vb");
    entry.vs = TextField(element, "vs");
    entry.bit = IntegerField(element, "bit", entry.bit);
    entry.epath = TextField(element, "epath");
    entry.mpath = TextField(element, "mpath");
    entry.spath = TextField(element, "spath");
    entry.ppath = TextField(element, "ppath");
    // Both true and 2 read as 1, and Save writes a number back.
    entry.iscurr = IsCurrent(element) ? 1 : 0;
    entry.ipath = TextField(element, "ipath");
    entry.sys = TextField(element, "sys");
    return entry;
}

// The folders as every user of the current environment takes them: each
// ends with a backslash, so that a file name can follow. A hand-edited file
// may lack it ("D:\\Work").
EnvEntry WithFinalBackslashes(EnvEntry entry) {
    // Only the three folders are touched; epath and ipath are files and keep their text.
    for (std::string EnvEntry::*folder : {&EnvEntry::mpath, &EnvEntry::spath, &EnvEntry::ppath})
        entry.*folder = support::WithTrailingSeparator(entry.*folder);
    return entry;
}

Json::Value EntryToJson(const EnvEntry& entry) {
    Json::Value object(Json::objectValue);
    // Each text is converted from GBK to UTF-8 here; DecodeWriterEscapes later restores GBK in the
    // file.
    object["name"] = support::ToUtf8(entry.name);
    object["vb"] = support::ToUtf8(entry.vb);
    object["vs"] = support::ToUtf8(entry.vs);
    object["bit"] = entry.bit;
    object["epath"] = support::ToUtf8(entry.epath);
    object["mpath"] = support::ToUtf8(entry.mpath);
    object["spath"] = support::ToUtf8(entry.spath);
    object["ppath"] = support::ToUtf8(entry.ppath);
    object["iscurr"] = entry.iscurr;
    object["ipath"] = support::ToUtf8(entry.ipath);
    object["sys"] = support::ToUtf8(entry.sys);
    return object;
}

}  // namespace

std::string EnvStore::Path() { return support::GetModuleFolder() + "config\\env.json"; }

std::vector<EnvEntry> EnvStore::Load() {
    std::vector<EnvEntry> entries;
    const std::optional<Json::Value> array = ReadArray();
    if (!array) return entries;
    for (const Json::Value& element : *array) entries.push_back(EntryFromJson(element));
    return entries;
}

bool EnvStore::Save(const std::vector<EnvEntry>& entries) {
    Json::Value array(Json::arrayValue);
    for (const EnvEntry& entry : entries) array.append(EntryToJson(entry));
    // The order matters: DecodeWriterEscapes works on the writer's text, so it runs after
    // toStyledString and before the bytes reach ReplaceFile.
    return platform::files::ReplaceFile(Path(), DecodeWriterEscapes(array.toStyledString())).ok();
}

std::size_t CurrentEnvironmentIndex(const std::vector<EnvEntry>& entries) {
    std::size_t current = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].iscurr != 0) current = i;
    return current;
}

EnvEntry LoadCurrentEnvironment() {
    const std::vector<EnvEntry> entries = EnvStore::Load();
    // This guard is needed because CurrentEnvironmentIndex gives 0 for an empty list, and
    // entries[0] would then be out of range.
    if (entries.empty()) return EnvEntry{};
    return WithFinalBackslashes(entries[CurrentEnvironmentIndex(entries)]);
}

std::optional<EnvEntry> LoadEnvironmentNamed(std::string_view name) {
    for (const EnvEntry& entry : EnvStore::Load())
        if (entry.name == name) return WithFinalBackslashes(entry);
    return std::nullopt;
}

}  // namespace env
