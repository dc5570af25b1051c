#pragma once

#include <memory>
#include <string>

namespace catalogdemo {

struct ServerOptions {
    int port = 0;               // 0: any free port
    std::string archiveFolder;  // the built archives
    std::string logFolder;      // requests.log and questions.log; empty: none
};

// The demo catalogue on 127.0.0.1: the catalogue methods under /api/, archive
// downloads, the information pages, and the control endpoints under /control/.
class DemoServer {
  public:
    explicit DemoServer(ServerOptions options);
    ~DemoServer();

    // Binds the port; the port actually bound, or -1.
    int Bind();
    // Serves until Stop (or a /control/shutdown request).
    void Serve();
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace catalogdemo
