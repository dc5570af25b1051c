#include "platform/http.h"

namespace platform::http {

std::string ErrorText(std::uint32_t error) {
    switch (error) {
        case kErrorTimeout:
            return "操作超时";
        case kErrorInternal:
            return "出现了内部错误";
        case kErrorInvalidUrl:
            return "URL 无效";
        case kErrorNameNotResolved:
            return "无法解析服务器的名称或地址";
        case kErrorCannotConnect:
            return "无法与服务器建立连接";
        case kErrorConnectionAborted:
            return "与服务器的连接意外终止";
        case kErrorConnectionReset:
            return "与服务器的连接被重置";
        case kErrorInvalidServerResponse:
            return "服务器返回的响应无效或无法识别";
        case kErrorRedirectFailed:
            return "重定向失败";
        default:
            return "未知错误";
    }
}

}  // namespace platform::http
