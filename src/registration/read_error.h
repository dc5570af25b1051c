#pragma once

#include <string_view>

namespace registration {

// Tells the user that reading the file failed: "操作文件<path>时发生异常!".
void ReportReadError(std::string_view path);

}  // namespace registration
