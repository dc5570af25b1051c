/*
 * Answers two questions about an error number: whether it is one of the secure connection's
 * failures, and what fixed text describes it. The text gives a message even where the system has
 * none, and the Windows ErrorDescription falls back to it when FormatMessage yields nothing.
 */
#include "platform/http.h"

namespace platform::http {

// Exactly the ten certificate and secure-channel numbers give true. Every other number gives
// false, time-outs and resets included, so a caller can tell a refused certificate from a network
// fault.
bool IsSecureConnectionError(std::uint32_t error) {
    switch (error) {
        case kErrorCertificateDate:
        case kErrorCertificateName:
        case kErrorClientCertificate:
        case kErrorCertificateAuthority:
        case kErrorCertificateErrors:
        case kErrorCertificateNoRevocation:
        case kErrorCertificateRevocationFailed:
        case kErrorSecureChannel:
        case kErrorCertificateInvalid:
        case kErrorCertificateRevoked:
            return true;
        default:
            return false;
    }
}

// Each known number has its own fixed text. Any number not listed falls to the default text, 0
// included, so the result is never empty.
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
        case kErrorCertificateDate:
            return "服务器证书已过期或尚未生效";
        case kErrorCertificateName:
            return "服务器证书上的名称与所连接的服务器名称不符";
        case kErrorClientCertificate:
            return "服务器要求提供客户端证书";
        case kErrorCertificateAuthority:
            return "服务器证书的颁发机构不受信任";
        case kErrorCertificateErrors:
            return "服务器证书有多处错误";
        case kErrorCertificateNoRevocation:
            return "无法检查服务器证书是否已被吊销";
        case kErrorCertificateRevocationFailed:
            return "服务器证书的吊销检查失败，证书链不完整或颁发机构不受信任";
        case kErrorSecureChannel:
            return "无法建立安全通道，服务器可能不支持 HTTPS";
        case kErrorCertificateInvalid:
            return "服务器证书无效";
        case kErrorCertificateRevoked:
            return "服务器证书已被吊销";
        default:
            return "未知错误";
    }
}

}  // namespace platform::http
