/*
 * Runs catalogue searches through a real tinyproxy process on the loopback interface with Basic
 * authentication. It checks both sides: the client side (search result, messages shown, requests
 * the demo server recorded) and the proxy side (its request log). Each Proxy fixture starts its
 * own tinyproxy on a free port in the module folder and kills it when the fixture ends. Each test
 * then writes a [PROXY] section into the ini before searching; an address given without a port
 * leaves the proxy unused.
 */
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "catalog/catalog_api.h"
#include "catalog/catalog_test_env.h"
#include "testsupport/free_port.h"

// Passed to posix_spawn so tinyproxy inherits the test's environment.
extern char** environ;

namespace {

namespace api = catalog::CatalogApi;
using catalog::PluginRecordList;

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// tinyproxy on 127.0.0.1 with Basic authentication, logging every request.
class TinyProxy {
  public:
    TinyProxy(const std::filesystem::path& folder, const std::string& user,
              const std::string& password)
        : port_(testsupport::FreeLoopbackPort()), log_(folder / "tinyproxy.log") {
        const std::filesystem::path config = folder / "tinyproxy.conf";
        testsupport::WriteHostFile(config, "Port " + std::to_string(port_) +
                                               "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" +
                                               log_.string() +
                                               "\"\nLogLevel Info\nMaxClients 10\n"
                                               "Allow 127.0.0.1\nBasicAuth " +
                                               user + " " + password + "\n");
        std::string exe = "/usr/bin/tinyproxy", daemonFlag = "-d", configFlag = "-c",
                    configPath = config.string();
        // posix_spawn wants mutable char*, so the arguments live in local strings that must
        // outlive the call.
        char* argv[] = {exe.data(), daemonFlag.data(), configFlag.data(), configPath.data(),
                        nullptr};
        if (posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start tinyproxy");
        // Wait until it listens (or has ended).
        while (!Accepts(port_)) {
            // A child that exited before it ever listened is reaped here, and the constructor
            // throws instead of polling forever.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("tinyproxy ended");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // SIGKILL followed by a blocking waitpid leaves no zombie and frees the port before the next
    // fixture starts.
    ~TinyProxy() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    // Rereads the whole log on each call, so it reflects every request logged so far.
    std::string Log() const { return testsupport::ReadHostFile(log_); }

  private:
    int port_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

class Proxy : public CatalogTest {
  protected:
    // The proxy is built in the member initializer, so it already listens before any test body
    // writes the ini; "qvx"/"s3cret" must match the USER/PASS the tests write.
    Proxy() : proxy(moduleDir.path(), "qvx", "s3cret") {}

    std::string ProxiedRequestLine() const { return "POST http://" + server.host() + "/api/?"; }

    TinyProxy proxy;
};

TEST_F(Proxy, ARequestGoesThroughTheProxyWithUserAndPassword) {
    WriteIni("[PROXY]\r\nADDR=127.0.0.1\r\nPORT=" + std::to_string(proxy.port()) +
             "\r\nUSER=qvx\r\nPASS=s3cret\r\n");
    PluginRecordList records;
    EXPECT_TRUE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    EXPECT_FALSE(records.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(OnlyRequest().Path(), "/api/");
    // The log check proves the request passed through the proxy rather than straight to the
    // server.
    EXPECT_NE(proxy.Log().find(ProxiedRequestLine()), std::string::npos) << proxy.Log();
}

TEST_F(Proxy, AWrongPasswordIsTheProxysRefusal) {
    WriteIni("[PROXY]\r\nADDR=127.0.0.1\r\nPORT=" + std::to_string(proxy.port()) +
             "\r\nUSER=qvx\r\nPASS=wrong\r\n");
    PluginRecordList records;
    EXPECT_FALSE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    // tinyproxy refuses a wrong password with 401, a missing one with 407.
    ASSERT_EQ(messages.size(), 1u);
    // Either refusal is accepted; the message is "error N : " followed by the client's own status
    // text.
    EXPECT_TRUE(messages[0] == "error 401 : 错误码：401" ||
                messages[0] == "error 407 : 错误码：407")
        << messages[0];
    // The server recorded nothing, so a refused search is not retried directly.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Proxy, AnAddressWithoutPortUsesNoProxy) {
    WriteIni("[PROXY]\r\nADDR=127.0.0.1\r\nUSER=qvx\r\nPASS=s3cret\r\n");
    PluginRecordList records;
    EXPECT_TRUE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    EXPECT_EQ(OnlyRequest().Path(), "/api/");
    // The request reached the server, but the proxy never logged it: without PORT the search goes
    // direct.
    EXPECT_EQ(proxy.Log().find(ProxiedRequestLine()), std::string::npos) << proxy.Log();
}

TEST_F(Proxy, AnUnusableProxySettingIsToldOnceAndNothingIsSent) {
    // A 255-character address with a valid port.
    WriteIni("[PROXY]\r\nADDR=" + std::string(255, 'a') + "\r\nPORT=8080\r\n");
    PluginRecordList records;
    EXPECT_FALSE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    // The setting is rejected with exactly one message before any connection is made.
    EXPECT_EQ(messages, std::vector<std::string>{"代理服务器或端口设置错误"});
    EXPECT_TRUE(server.Requests().empty());
    // No Request entry at all in the proxy log, so nothing was even attempted through it.
    EXPECT_EQ(proxy.Log().find("Request"), std::string::npos);
}

}  // namespace
