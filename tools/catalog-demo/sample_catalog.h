#pragma once

#include <string>
#include <utility>
#include <vector>

// The demo catalogue's sample data and the queries the catalogue methods answer.
// Every text here is UTF-8 (this library is compiled with a UTF-8 execution
// character set); the server turns it into JSON with \u escapes.
namespace catalogdemo {

struct Instance {
    int id = 0;
    int bit = 0;              // 32 or 64
    std::string creoversion;  // "Creo7.0"
    std::string vs;           // sub-version, "M020"
    std::string type;         // "dll", "java" or "spawn"
    std::string name;
    std::string desc;
    std::string protk;  // registration text, paths relative to the plug-in folder
};

struct Version {
    int order = 0;
    std::string no;    // "1.2.0"
    std::string desc;  // release notes
    int attachmentId = 0;
    std::vector<Instance> instances;
};

struct Plugin {
    int id = 0;
    std::string name;  // folder and registration block name
    std::string desc;  // display name
    int order = 0;
    std::string auth;
    std::string label;
    int heart = 0;                  // likes at start
    std::vector<Version> versions;  // oldest first; the last one is current
};

struct Group {
    int id = 0;
    std::string name;  // folder name
    std::string desc;  // display name
    bool isall = false;
    std::string intro;  // text of the group's page
    std::vector<Plugin> plugins;
};

struct Attachment {
    int id = 0;
    std::string file;  // archive file name in the archive folder
    std::string type;  // "zip", "7z", "tar.gz"
    int times = 0;
};

struct Catalog {
    std::vector<Group> groups;
    std::vector<Attachment> attachments;
};

// One flat catalogue record: the 28 keys in their order, then plugin_sha256,
// each with its text.
using Record = std::vector<std::pair<std::string, std::string>>;

const Catalog& SampleCatalog();

// Adds a fourth group, "filler" (qun_id 9), of `count` plug-ins "fill01",
// "fill02", ... (plugin_id 901, 902, ...), each of version 1.0.0 for every
// main version and bitness, for installs of many plug-ins. Only before the
// first SampleCatalog().
void SetFillerPlugins(int count);

// The main versions the catalogue knows, newest first (the order of its answer).
const std::vector<std::string>& CreoVersionsNewestFirst();

// Where the built archives are; attachment sizes are their file sizes.
void SetArchiveFolder(std::string folder);
const std::string& ArchiveFolder();
long long AttachmentSize(int attachmentId);
// The lower-case hex SHA-256 of an attachment's archive file as it is now;
// empty when the attachment or its file is missing. Thread-safe.
std::string AttachmentSha256(int attachmentId);

// Like counts: the sample's value plus every Love since the start. Thread-safe.
int HeartOf(int pluginId);
// Counts one like; false when the plug-in id is unknown.
bool Love(int pluginId);

// The record of one instance, with the current like count, archive size and
// archive hash.
Record MakeRecord(const Group& group, const Plugin& plugin, const Version& version,
                  const Instance& instance);

// ---- the selections behind the catalogue methods --------------------------

// One record per plug-in whose current version has an instance for bit and
// main version, and whose names, display names, labels or group match `key`
// (case-insensitive for ASCII; an empty key matches all). Catalogue order.
std::vector<Record> SearchRecords(int bit, const std::string& creoversion, const std::string& key);

// The plug-ins of one group that have an instance for bit and main version.
std::vector<Record> GroupRecords(int qunId, int bit, const std::string& creoversion);

// The newest instance of the plug-in that instance `instanceId` belongs to, for
// bit, main version and instance type (compared without case). Empty when the
// instance id is unknown or nothing matches.
std::vector<Record> InstanceRecords(int instanceId, const std::string& type, int bit,
                                    const std::string& creoversion);

// Look-ups for tests and pages.
const Group* FindGroup(int qunId);
const Plugin* FindPlugin(int pluginId, const Group** group = nullptr);
const Attachment* FindAttachment(int attachmentId);
// The instance of a plug-in version for a main version and bitness, or nullptr.
const Instance* FindInstance(int pluginId, const std::string& versionNo,
                             const std::string& creoversion, int bit);

}  // namespace catalogdemo
