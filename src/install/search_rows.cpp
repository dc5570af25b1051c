/*
 * Turns catalogue records into the text columns of the search list. Registration is looked up once
 * per list, through a snapshot of the start directory's registration files.
 */
#include "install/search_rows.h"

#include <cstdio>

#include "registration/config_pro.h"
#include "registration/registration_snapshot.h"
#include "support/size_text.h"

namespace install {

std::vector<bool> RegisteredFlags(const catalog::PluginRecordList& records,
                                  std::string_view startDirectory) {
    std::vector<bool> flags(records.size(), false);
    std::vector<std::string> files;
    if (registration::InspectRegistrationFiles(startDirectory, files) !=
        registration::RegistrationSetup::Ready)
        return flags;
    const registration::RegistrationSnapshot registered(files);
    for (std::size_t i = 0; i < records.size(); ++i)
        flags[i] = registered.IsRegistered(records[i].plugin_name);
    return flags;
}

std::string SearchStatusText(const catalog::PluginRecord& record, bool registered) {
    if (registered) return std::string(kRegisteredText);
    if (record.status == "正在下载") {
        char text[64];
        // The cast truncates: progress 0.456 gives "正在下载：45%", and the doubled percent sign prints
        // one.
        std::snprintf(text, sizeof text, "正在下载：%d%%", static_cast<int>(record.progress * 100));
        return text;
    }
    return record.status;
}

SearchRowTexts SearchRow(std::size_t index, const catalog::PluginRecord& record, bool registered) {
    // The column order matches the eleven entries of kSearchColumnCount; index 0 shows "1", and
    // any nonzero qun_isall shows 是.
    return {
        std::to_string(index + 1),
        record.qun_desc,
        record.plugin_desc,
        record.plugin_label,
        record.instance_type,
        record.plugin_auth,
        record.qun_isall != 0 ? "是" : "否",
        record.version_no,
        std::to_string(record.plugin_heart),
        support::FormatSizeText(record.attachment_size),
        SearchStatusText(record, registered),
    };
}

}  // namespace install
