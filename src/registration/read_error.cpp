/*
 * Shows the user a message naming the file whose reading failed.
 */
#include "registration/read_error.h"

#include <string>

#include "support/message_box.h"

namespace registration {

void ReportReadError(std::string_view path) {
    support::ShowMessage("操作文件" + std::string(path) + "时发生异常!");
}

}  // namespace registration
