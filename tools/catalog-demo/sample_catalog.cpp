/*
 * Builds the demo catalogue once, on first use, from fixed plug-in specs and answers queries on
 * it: searches and group and instance lookups that yield flat records, heart counts, and archive
 * sizes and hashes. BuildCatalog expands each plug-in spec into versions, and each version into
 * instances per release and bitness, with generated ids and registration text. SetFillerPlugins
 * takes effect only if called before the first SampleCatalog call, because the catalogue is built
 * once; SetArchiveFolder decides where attachment files are read. Heart increments and the hash
 * cache live in mutex-guarded maps shared across calls.
 */
#include "sample_catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/sha256.h"

namespace catalogdemo {
namespace {

// Every main version the catalogue knows, oldest first, with a sub-version.
struct CreoRelease {
    const char* name;
    const char* vs;
};
// Order matters: a release's index here feeds instance ids and the first-to-last ranges, and
// CreoVersionsNewestFirst reverses it; e.g. Creo4.0 is index 5.
constexpr CreoRelease kReleases[] = {
    {"ProE4.0", "M220"},  {"ProE5.0", "M280"}, {"Creo1.0", "M070"}, {"Creo2.0", "M220"},
    {"Creo3.0", "M190"},  {"Creo4.0", "M140"}, {"Creo5.0", "M280"}, {"Creo6.0", "M160"},
    {"Creo7.0", "M060"},  {"Creo8.0", "M110"}, {"Creo9.0", "M040"}, {"Creo10.0", "M020"},
    {"Creo11.0", "M010"},
};
constexpr int kReleaseCount = static_cast<int>(std::size(kReleases));

// Returns -1 for a name that is not listed; every first and last release named in the specs is
// listed.
int ReleaseIndex(const std::string& name) {
    for (int i = 0; i < kReleaseCount; ++i)
        if (name == kReleases[i].name) return i;
    return -1;
}

// How a plug-in starts, which decides its registration text.
enum class Startup { Dll, Java, Spawn };

const char* StartupText(Startup startup) {
    switch (startup) {
        case Startup::Dll:
            return "dll";
        case Startup::Java:
            return "java";
        case Startup::Spawn:
            return "spawn";
    }
    // Reached only for a value outside the three enumerators.
    return "dll";
}

// A registration text as a plug-in author writes it for protk.dat: paths are
// relative to the plug-in folder. Some authors end lines with CR LF, some with LF.
std::string RegistrationText(const std::string& name, const std::string& desc, Startup startup,
                             int bit, const std::string& revision, bool crlf) {
    // The bitness picks the binary folder: 64 gives x64, anything else x86.
    const std::string binDir = bit == 64 ? "x64" : "x86";
    std::vector<std::string> lines = {"NAME " + name};
    switch (startup) {
        case Startup::Dll:
            lines.push_back("STARTUP dll");
            lines.push_back("EXEC_FILE " + binDir + "\\" + name + ".dll");
            break;
        case Startup::Spawn:
            lines.push_back("STARTUP spawn");
            lines.push_back("EXEC_FILE " + binDir + "\\" + name + ".exe");
            break;
        case Startup::Java:
            lines.push_back("STARTUP java");
            lines.push_back("JAVA_APP_CLASS com.quorvex." + name + ".Main");
            lines.push_back("JAVA_APP_CLASSPATH " + name + ".jar");
            lines.push_back("JAVA_APP_START start");
            lines.push_back("JAVA_APP_STOP stop");
            break;
    }
    lines.push_back("TEXT_DIR text");
    lines.push_back("DESCRIPTION " + desc);
    lines.push_back("ALLOW_STOP TRUE");
    lines.push_back("DELAY_START FALSE");
    lines.push_back("UNICODE_ENCODING FALSE");
    lines.push_back("REVISION " + revision);
    lines.push_back("END");
    // Lines are joined with the chosen separator, and no separator follows END.
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += crlf ? "\r\n" : "\n";
        text += line;
    }
    return text;
}

struct VersionSpec {
    const char* no;
    const char* desc;
    int attachmentId;
};

struct PluginSpec {
    int id;
    std::string name;
    std::string desc;
    const char* auth;
    const char* label;
    int heart;
    Startup startup;
    // Names of the first and last release to build, both inclusive, looked up in kReleases.
    const char* firstRelease;
    const char* lastRelease;
    bool oldReleases32Only;  // ProE releases only as 32-bit builds
    std::vector<VersionSpec> versions;
};

// Instance ids: plug-in id * 1000 + version index * 100 + release index * 2 +
// 1 for 32-bit or 2 for 64-bit.
Plugin MakePlugin(const PluginSpec& spec, int order) {
    // Versions start empty and are appended below; order is the plug-in's 1-based position in its
    // group.
    Plugin plugin{spec.id, spec.name, spec.desc, order, spec.auth, spec.label, spec.heart, {}};
    const int first = ReleaseIndex(spec.firstRelease);
    const int last = ReleaseIndex(spec.lastRelease);
    for (std::size_t v = 0; v < spec.versions.size(); ++v) {
        const VersionSpec& vspec = spec.versions[v];
        // Version order counts from 1 in spec order, so the last spec is the newest and ends up in
        // versions.back().
        Version version{static_cast<int>(v + 1), vspec.no, vspec.desc, vspec.attachmentId, {}};
        for (int r = first; r <= last; ++r) {
            const std::string release = kReleases[r].name;
            for (int bit : {32, 64}) {
                // With oldReleases32Only, releases whose name begins with ProE get only a 32-bit
                // instance; paramedit, spanning ProE4.0 to Creo10.0, thus gets 2 + 10×2 = 22
                // instances per version.
                if (bit == 64 && spec.oldReleases32Only && release.rfind("ProE", 0) == 0) continue;
                Instance instance;
                // Worked example: qvmeasure (101), version index 1, Creo4.0 (index 5), 64-bit
                // gives 101000 + 100 + 10 + 2 = 101112.
                instance.id =
                    spec.id * 1000 + static_cast<int>(v) * 100 + r * 2 + (bit == 64 ? 2 : 1);
                instance.bit = bit;
                instance.creoversion = release;
                instance.vs = kReleases[r].vs;
                instance.type = StartupText(spec.startup);
                instance.name = std::string(spec.name) + "_" + release + "_" + std::to_string(bit);
                instance.desc =
                    std::string(spec.desc) + " " + release + " " + std::to_string(bit) + "位版";
                // Odd plug-in ids get CR LF line ends and even ones LF, e.g. 101 gets CR LF and
                // 102 gets LF; the version number becomes the REVISION line.
                instance.protk = RegistrationText(spec.name, spec.desc, spec.startup, bit, vspec.no,
                                                  spec.id % 2 == 1);
                version.instances.push_back(std::move(instance));
            }
        }
        plugin.versions.push_back(std::move(version));
    }
    return plugin;
}

Group MakeGroup(int id, const char* name, const char* desc, bool isall, const char* intro,
                const std::vector<PluginSpec>& specs) {
    Group group{id, name, desc, isall, intro, {}};
    // Plug-in order restarts at 1 in each group and follows the spec list.
    int order = 1;
    for (const PluginSpec& spec : specs) group.plugins.push_back(MakePlugin(spec, order++));
    return group;
}

// The filler group: plug-ins "fill01", "fill02", ... of one version each,
// for every main version and bitness, all with batchprint's archive.
int fillerPlugins = 0;
constexpr int kFillerGroup = 9;
constexpr int kFillerAttachment = 90;

void AddFillerGroup(Catalog& catalog) {
    // A count of zero or less adds neither the group nor its attachment.
    if (fillerPlugins <= 0) return;
    std::vector<PluginSpec> specs;
    for (int i = 1; i <= fillerPlugins; ++i) {
        // Numbers below 10 get a leading zero, so 7 gives fill07 and 12 gives fill12; plug-in ids
        // are 900 + i, e.g. 907.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        specs.push_back({kFillerGroup * 100 + i,
                         "fill" + number,
                         "填充插件" + number,
                         "免费",
                         "填充",
                         0,
                         Startup::Dll,
                         "ProE4.0",
                         "Creo11.0",
                         false,
                         {{"1.0.0", "填充用。", kFillerAttachment}}});
    }
    catalog.groups.push_back(
        MakeGroup(kFillerGroup, "filler", "填充插件组", false, "大批量安装用的填充插件。", specs));
    // Every filler version points at attachment 90, which reuses batchprint.zip, so filler
    // downloads need no archives of their own.
    catalog.attachments.push_back({kFillerAttachment, "batchprint.zip", "zip", 0});
}

// Groups go in id order, which SearchRecords follows; each version's attachmentId is resolved
// against the attachments list, and an id that is not listed yields an empty type and size 0 in
// records.
Catalog BuildCatalog() {
    Catalog catalog;
    catalog.groups.push_back(
        MakeGroup(1, "qvtools", "常用工具集", false,
                  "日常建模中最常用的小工具：测量、批量打印和参数管理，可单独安装。",
                  {
                      {101,
                       "qvmeasure",
                       "测量助手",
                       "免费",
                       "测量 距离 角度",
                       42,
                       Startup::Dll,
                       "Creo4.0",
                       "Creo10.0",
                       false,
                       {{"1.0.0", "首个版本：距离和角度测量。", 11},
                        {"1.2.0", "新增最小距离测量；修复中文路径下无法加载的问题。", 12}}},
                      {102,
                       "batchprint",
                       "批量打印",
                       "免费",
                       "打印 PDF 工程图",
                       17,
                       Startup::Dll,
                       "Creo2.0",
                       "Creo11.0",
                       false,
                       {{"2.3.1", "支持按图幅自动选择打印机。", 13}}},
                      {103,
                       "paramedit",
                       "参数管理器",
                       "试用30天",
                       "参数 批量 Java",
                       8,
                       Startup::Java,
                       "ProE4.0",
                       "Creo10.0",
                       true,
                       {{"1.0.5", "参数表导入导出 Excel。", 14}}},
                  }));
    catalog.groups.push_back(MakeGroup(2, "moldkit", "模具设计套件", true,
                                       "模架、顶针与冷却水路三个插件协同工作，必须整套安装。",
                                       {
                                           {201,
                                            "moldbase",
                                            "模架库",
                                            "商业授权",
                                            "模具 模架 标准件",
                                            25,
                                            Startup::Dll,
                                            "Creo4.0",
                                            "Creo9.0",
                                            false,
                                            {{"3.0.0", "新增龙记模架系列。", 21}}},
                                           {202,
                                            "ejector",
                                            "顶针设计",
                                            "商业授权",
                                            "模具 顶针",
                                            11,
                                            Startup::Dll,
                                            "Creo4.0",
                                            "Creo9.0",
                                            false,
                                            {{"3.0.0", "顶针自动避让冷却水路。", 22}}},
                                           {203,
                                            "cooling",
                                            "冷却水路",
                                            "商业授权",
                                            "模具 水路",
                                            6,
                                            Startup::Spawn,
                                            "Creo4.0",
                                            "Creo9.0",
                                            false,
                                            {{"3.0.0", "水路干涉检查。", 23}}},
                                       }));
    catalog.groups.push_back(MakeGroup(
        3, "drawing", "工程图工具", false, "工程图标注与明细表工具。",
        {
            {301,
             "autodim",
             "自动标注",
             "免费",
             "工程图 标注 尺寸",
             33,
             Startup::Dll,
             "Creo6.0",
             "Creo10.0",
             false,
             {{"0.9.0", "测试版。", 30}, {"1.1.0", "支持孔表自动生成；标注样式可配置。", 31}}},
            {302,
             "bomexport",
             "明细表导出",
             "免费",
             "BOM 明细表 Excel",
             19,
             Startup::Dll,
             "ProE4.0",
             "Creo8.0",
             true,
             {{"2.0.1", "导出格式支持 xlsx。", 32}}},
        }));
    // The last number of each entry is the attachment's times field, reported as attachment_times;
    // two versions of one plug-in may share a file name, as 11 and 12 do.
    catalog.attachments = {
        {11, "qvmeasure.zip", "zip", 120},    {12, "qvmeasure.zip", "zip", 356},
        {13, "batchprint.zip", "zip", 88},    {14, "paramedit.zip", "zip", 40},
        {21, "moldbase.7z", "7z", 64},        {22, "ejector.zip", "zip", 51},
        {23, "cooling.zip", "zip", 47},       {30, "autodim.tar.gz", "tar.gz", 9},
        {31, "autodim.tar.gz", "tar.gz", 77}, {32, "bomexport.zip", "zip", 95},
    };
    AddFillerGroup(catalog);
    return catalog;
}

// Lowers each byte through tolower, so searches and type checks ignore ASCII letter case.
std::string AsciiLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Contains(const std::string& text, const std::string& lowerKey) {
    return AsciiLower(text).find(lowerKey) != std::string::npos;
}

// Returns the first instance with this bitness and release name, or null when the version was not
// built for that pair.
const Instance* InstanceFor(const Version& version, int bit, const std::string& creoversion) {
    for (const Instance& instance : version.instances)
        if (instance.bit == bit && instance.creoversion == creoversion) return &instance;
    return nullptr;
}

// Loves added at run time, per plug-in id, on top of the spec's heart count; guarded by
// heartMutex.
std::mutex heartMutex;
std::map<int, int> extraHearts;
// Folder holding the attachment archives; while it is empty, file names resolve against the
// working directory.
std::string archiveFolder;

// Hashes already computed, by archive path; one is used again only while the
// file keeps its size and modification time.
struct FileHash {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::string hex;
};
std::mutex hashMutex;
// Cache keyed by the full archive path; touched only under hashMutex.
std::map<std::filesystem::path, FileHash> fileHashes;

// Returns an empty string when the file cannot be opened or a read fails badly.
std::string FileSha256(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "";
    platform::sha256::Hasher hasher;
    std::vector<char> block(64 * 1024);
    // The last read usually fills only part of the block and fails, but gcount still holds its
    // byte count, so that tail is hashed before the loop stops on a zero count.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        hasher.Update(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    return in.bad() ? "" : platform::sha256::ToHex(hasher.Finish());
}

}  // namespace

// Has an effect only before the first SampleCatalog call, which builds the catalogue once; e.g.
// SetFillerPlugins(3) then adds fill01 to fill03.
void SetFillerPlugins(int count) { fillerPlugins = count; }

const Catalog& SampleCatalog() {
    // Built on the first call; C++ makes this static's initialisation thread-safe, and later calls
    // return the same object.
    static const Catalog catalog = BuildCatalog();
    return catalog;
}

const std::vector<std::string>& CreoVersionsNewestFirst() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // Walks kReleases backwards, so the list starts with Creo11.0 and ends with ProE4.0.
        for (int i = kReleaseCount - 1; i >= 0; --i) list.push_back(kReleases[i].name);
        return list;
    }();
    return names;
}

void SetArchiveFolder(std::string folder) { archiveFolder = std::move(folder); }
const std::string& ArchiveFolder() { return archiveFolder; }

// Returns 0 both for an unknown attachment id and for a file that is missing or unreadable in the
// archive folder.
long long AttachmentSize(int attachmentId) {
    const Attachment* attachment = FindAttachment(attachmentId);
    if (attachment == nullptr) return 0;
    std::error_code error;
    auto size =
        std::filesystem::file_size(std::filesystem::path(archiveFolder) / attachment->file, error);
    return error ? 0 : static_cast<long long>(size);
}

std::string AttachmentSha256(int attachmentId) {
    const Attachment* attachment = FindAttachment(attachmentId);
    if (attachment == nullptr) return "";
    const std::filesystem::path file = std::filesystem::path(archiveFolder) / attachment->file;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return "";
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, error);
    if (error) return "";
    // The lock is held while a file is hashed, so concurrent requests for stale hashes wait for
    // one another.
    std::lock_guard lock(hashMutex);
    FileHash& known = fileHashes[file];
    // A cached hash is reused only when it is non-empty and the size and modification time are
    // unchanged; a failed hash is stored as empty and so is retried on the next call.
    if (known.hex.empty() || known.size != size || known.written != written)
        known = {size, written, FileSha256(file)};
    return known.hex;
}

int HeartOf(int pluginId) {
    const Plugin* plugin = FindPlugin(pluginId);
    if (plugin == nullptr) return 0;
    std::lock_guard lock(heartMutex);
    // operator[] inserts a zero entry for a plug-in never loved, so the result is then the spec's
    // count plus 0.
    return plugin->heart + extraHearts[pluginId];
}

bool Love(int pluginId) {
    // Unknown ids are refused without touching the counts.
    if (FindPlugin(pluginId) == nullptr) return false;
    std::lock_guard lock(heartMutex);
    ++extraHearts[pluginId];
    return true;
}

// Each record pairs a field name with value text read fresh on each call: the heart count with
// current loves, and the size and hash from the file on disk. A missing attachment gives an empty
// type and 0 times; progress and status start as 0 and empty.
Record MakeRecord(const Group& group, const Plugin& plugin, const Version& version,
                  const Instance& instance) {
    const Attachment* attachment = FindAttachment(version.attachmentId);
    return {
        {"qun_id", std::to_string(group.id)},
        {"qun_name", group.name},
        {"qun_desc", group.desc},
        {"qun_isall", group.isall ? "1" : "0"},
        {"plugin_id", std::to_string(plugin.id)},
        {"plugin_name", plugin.name},
        {"plugin_desc", plugin.desc},
        {"plugin_order", std::to_string(plugin.order)},
        {"plugin_auth", plugin.auth},
        {"plugin_label", plugin.label},
        {"plugin_heart", std::to_string(HeartOf(plugin.id))},
        {"veision_order", std::to_string(version.order)},
        {"version_no", version.no},
        {"version_desc", version.desc},
        {"instance_id", std::to_string(instance.id)},
        {"instance_name", instance.name},
        {"instance_desc", instance.desc},
        {"instance_bit", std::to_string(instance.bit)},
        {"instance_creoversion", instance.creoversion},
        {"instance_protk", instance.protk},
        {"instance_type", instance.type},
        {"instance_vs", instance.vs},
        {"attachment_id", std::to_string(version.attachmentId)},
        {"attachment_size", std::to_string(AttachmentSize(version.attachmentId))},
        {"attachment_type", attachment ? attachment->type : ""},
        {"attachment_times", std::to_string(attachment ? attachment->times : 0)},
        {"progress", "0"},
        {"status", ""},
        {"plugin_sha256", AttachmentSha256(version.attachmentId)},
    };
}

std::vector<Record> SearchRecords(int bit, const std::string& creoversion, const std::string& key) {
    // The key is lowered once and each field is lowered per comparison, so matching ignores ASCII
    // case; e.g. the key PDF matches batchprint's label through pdf.
    const std::string lowerKey = AsciiLower(key);
    std::vector<Record> records;
    for (const Group& group : SampleCatalog().groups) {
        for (const Plugin& plugin : group.plugins) {
            // An empty key matches every plug-in; a plug-in with no instance for the requested
            // bitness and release is left out.
            const bool matches = lowerKey.empty() || Contains(plugin.name, lowerKey) ||
                                 Contains(plugin.desc, lowerKey) ||
                                 Contains(plugin.label, lowerKey) || Contains(group.desc, lowerKey);
            if (!matches) continue;
            // Only the newest version is offered.
            const Version& current = plugin.versions.back();
            if (const Instance* instance = InstanceFor(current, bit, creoversion))
                records.push_back(MakeRecord(group, plugin, current, *instance));
        }
    }
    return records;
}

std::vector<Record> GroupRecords(int qunId, int bit, const std::string& creoversion) {
    std::vector<Record> records;
    const Group* group = FindGroup(qunId);
    // An unknown group id gives an empty list.
    if (group == nullptr) return records;
    for (const Plugin& plugin : group->plugins) {
        const Version& current = plugin.versions.back();
        if (const Instance* instance = InstanceFor(current, bit, creoversion))
            records.push_back(MakeRecord(*group, plugin, current, *instance));
    }
    return records;
}

std::vector<Record> InstanceRecords(int instanceId, const std::string& type, int bit,
                                    const std::string& creoversion) {
    for (const Group& group : SampleCatalog().groups) {
        for (const Plugin& plugin : group.plugins) {
            // First finds the plug-in that owns instanceId in any of its versions; once it is
            // found, no other plug-in is tried.
            const bool owns = std::any_of(
                plugin.versions.begin(), plugin.versions.end(), [&](const Version& version) {
                    return std::any_of(version.instances.begin(), version.instances.end(),
                                       [&](const Instance& i) { return i.id == instanceId; });
                });
            if (!owns) continue;
            // Then walks the versions newest first and returns the first whose instance for this
            // bitness and release has the type, ignoring case; e.g. instance 101012 (qvmeasure
            // 1.0.0, Creo4.0, 64-bit) with type DLL yields the 1.2.0 record for instance 101112.
            for (auto version = plugin.versions.rbegin(); version != plugin.versions.rend();
                 ++version) {
                const Instance* instance = InstanceFor(*version, bit, creoversion);
                if (instance != nullptr && AsciiLower(instance->type) == AsciiLower(type))
                    return {MakeRecord(group, plugin, *version, *instance)};
            }
            // The owner was found but no version matched, so the result is an empty list and no
            // further search is made.
            return {};
        }
    }
    return {};
}

const Group* FindGroup(int qunId) {
    for (const Group& group : SampleCatalog().groups)
        if (group.id == qunId) return &group;
    return nullptr;
}

// groupOut, when given, is set only on success and is left unchanged otherwise.
const Plugin* FindPlugin(int pluginId, const Group** groupOut) {
    for (const Group& group : SampleCatalog().groups) {
        for (const Plugin& plugin : group.plugins) {
            if (plugin.id != pluginId) continue;
            if (groupOut != nullptr) *groupOut = &group;
            return &plugin;
        }
    }
    return nullptr;
}

const Attachment* FindAttachment(int attachmentId) {
    for (const Attachment& attachment : SampleCatalog().attachments)
        if (attachment.id == attachmentId) return &attachment;
    return nullptr;
}

// Looks only at the first version with this number; returns null when the plug-in, the version
// number or the bitness and release pair is unknown.
const Instance* FindInstance(int pluginId, const std::string& versionNo,
                             const std::string& creoversion, int bit) {
    const Plugin* plugin = FindPlugin(pluginId);
    if (plugin == nullptr) return nullptr;
    for (const Version& version : plugin->versions)
        if (version.no == versionNo) return InstanceFor(version, bit, creoversion);
    return nullptr;
}

}  // namespace catalogdemo
