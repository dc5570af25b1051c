#pragma once

#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_host.h"
#include "catalog/catalogue.h"
#include "catalog/plugin_record.h"

// The catalogue methods, each answered by the Catalogue the caller passes:
// from the server, one form POST to the ApiUrl() of the catalogue address in
// force (CurrentCatalogAddress) on the calling thread, blocking it until the
// answer is in (5 s without data ends it); from a mirror folder's index, with
// nothing sent. A failed request tells the user "error %d : %s" (status code
// and the client's error text), an address that cannot be used the settings'
// problem, and goes on with an empty answer; nothing is retried.
//
// The environment values that the requests carry (bitness, Creo main and sub
// version) are passed in by the caller, normally those of the current environment.
namespace catalog::CatalogApi {

// Said for what a mirror folder cannot answer (likes, feedback, pages).
inline constexpr std::string_view kNotInMirrorMessage = "使用镜像文件夹时不能执行该操作。";

// The fixed query fields of every request, in their order, without "mac".
std::string FixedFields();

// Sends `method` with the form fields in order; false after a failed request
// (whose message has been shown when `showFailure` is set). `answer` gets the
// answer text, empty after a failure.
struct Field {
    std::string name;
    std::string value;
};
bool Call(const Catalogue& catalogue, const std::string& method, const std::vector<Field>& fields,
          std::string& answer, bool showFailure = true);

// Reads an answer into records, one per object of the JSON array, in order.
// False when the text is not JSON; any other root than an array, and elements
// that are not objects, give no records. Escaped characters (\uXXXX, pairs
// included, and \" or \\) and raw UTF-8 text decode to GBK; characters GBK
// lacks become '?'.
bool ReadRecords(const std::string& answer, PluginRecordList& records);

// The objects of an answer as ReadRecords finds them, as JSON with UTF-8
// texts: the records as the catalogue sent them.
bool ReadAnswerObjects(const std::string& answer, std::vector<Json::Value>& objects);

// The answers of a search for all plug-ins and of GetQunByID, as objects;
// false as Search and GetQunByID.
bool SearchObjects(const Catalogue& catalogue, int bit, const std::string& vb,
                   std::vector<Json::Value>& objects);
bool GroupObjects(const Catalogue& catalogue, int qunId, int bit, const std::string& vb,
                  std::vector<Json::Value>& objects);

// What a request for one record came to.
enum class Lookup {
    Found,     // the catalogue sent the record
    NotFound,  // the catalogue has none, or there was nothing to ask for
    Failed,    // the request failed (the user was told) or its answer could not be read
};

// The newest instance of an installed plug-in into `record`: `instanceId` is
// the id in its registration block (nothing is sent for 0 or less),
// `instanceType` its startup kind. The empty record unless Found.
Lookup GetInstanceByID(const Catalogue& catalogue, int instanceId, const std::string& instanceType,
                       int bit, const std::string& vb, PluginRecord& record);

// The plug-ins of a group, for bitness and main version. False when the
// request failed (the user was told) or its answer could not be read.
bool GetQunByID(const Catalogue& catalogue, int qunId, int bit, const std::string& vb,
                PluginRecordList& records);

// The plug-ins matching `key` (all of them when it is empty).
bool Search(const Catalogue& catalogue, const std::string& key, int bit, const std::string& vb,
            PluginRecordList& records);

// Counts one like for the plug-in; true when the request succeeded.
bool Love(const Catalogue& catalogue, int pluginId);

// The feedback form's values.
struct Feedback {
    std::string type;
    std::string linkman;
    std::string linkmail;
    bool important = false;  // the form's second choice: sent as "1"
    bool emergent = false;   // the form's second choice: sent as "1"
    std::string desc;
    int bit = 32;    // of the current environment
    std::string vb;  // Creo main version of the current environment
    std::string vs;  // and its sub-version
};
bool Question(const Catalogue& catalogue, const Feedback& feedback);

// The Creo main versions the catalogue knows, oldest first. Without an answer
// (no message is shown), KnownCreoVersions.
std::vector<std::string> GetCreoVersion(const Catalogue& catalogue);
// The twelve names "ProE4.0" ... "Creo10.0".
std::vector<std::string> KnownCreoVersions();

// The names of a GetCreoVersion answer (GBK text, as ReadRecords takes it):
// the "creoversion_name" texts of the array's objects, last object first,
// each ending at its first NUL. None when the text is not a JSON array.
std::vector<std::string> ReadCreoVersions(const std::string& answer);

// The archive of an attachment on the catalogue at `address`, fetched with
// GET by the download.
std::string DownloadUrl(const CatalogAddress& address, int attachmentId);

}  // namespace catalog::CatalogApi
