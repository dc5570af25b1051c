#pragma once

#include <memory>
#include <string>

namespace catalogdemo {

struct ServerOptions {
    int port = 0;               // 0: any free port
    std::string archiveFolder;  // the built archives
    std::string logFolder;      // requests.log and questions.log; empty: none
    // HTTPS beside plain HTTP: the port (0: any free one; -1: no HTTPS), and
    // the server's certificate and private key (PEM files).
    int httpsPort = -1;
    std::string certificateFile;
    std::string keyFile;
};

// The demo catalogue on 127.0.0.1: the catalogue methods under /api/, archive
// downloads, the information pages, and the control endpoints under /control/,
// over plain HTTP and, when asked for, the same over HTTPS on a port of its
// own (one catalogue: the same requests log, rules and feedback).
class DemoServer {
  public:
    explicit DemoServer(ServerOptions options);
    ~DemoServer();

    // Binds the port; the port actually bound, or -1.
    int Bind();
    // Binds the HTTPS port with the certificate; the port actually bound, or
    // -1 (the certificate or key cannot be read, or the port is taken).
    int BindHttps();
    // Serves both until Stop (or a /control/shutdown request).
    void Serve();
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace catalogdemo
