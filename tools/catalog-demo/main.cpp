// catalog-demo: the demo catalogue server on 127.0.0.1.
//
//   catalog-demo [--port N] [--archives DIR] [--log-dir DIR] [--filler-plugins N]
//                [--https-port N --cert FILE --key FILE]
//
// --port 0 takes any free port. When it is ready it prints one line
// "catalog-demo listening on http://127.0.0.1:PORT/" and flushes it; with
// --https-port (0: any free port) a second line names the HTTPS port the same
// way, the certificate and key being PEM files.
// SIGINT, SIGTERM or GET /control/shutdown end it.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "demo_server.h"
#include "sample_catalog.h"

#ifndef CATALOG_DEMO_ARCHIVE_DIR
#define CATALOG_DEMO_ARCHIVE_DIR "."
#endif
#ifndef CATALOG_DEMO_DEFAULT_PORT
#define CATALOG_DEMO_DEFAULT_PORT 18080
#endif

namespace {

void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--port N] [--archives DIR] [--log-dir DIR] [--filler-plugins N]\n"
                 "       [--https-port N --cert FILE --key FILE]\n",
                 program);
}

}  // namespace

int main(int argc, char** argv) {
    catalogdemo::ServerOptions options;
    options.port = CATALOG_DEMO_DEFAULT_PORT;
    options.archiveFolder = CATALOG_DEMO_ARCHIVE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--archives" && hasValue) {
            options.archiveFolder = argv[++i];
        } else if (arg == "--log-dir" && hasValue) {
            options.logFolder = argv[++i];
        } else if (arg == "--filler-plugins" && hasValue) {
            catalogdemo::SetFillerPlugins(std::atoi(argv[++i]));
        } else if (arg == "--https-port" && hasValue) {
            options.httpsPort = std::atoi(argv[++i]);
        } else if (arg == "--cert" && hasValue) {
            options.certificateFile = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.keyFile = argv[++i];
        } else {
            Usage(argv[0]);
            return 2;
        }
    }

    // Signals are taken by one thread that stops the server; every other thread
    // (the server's workers are started later) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const bool https = options.httpsPort >= 0;
    if (https != !options.certificateFile.empty() || https != !options.keyFile.empty()) {
        Usage(argv[0]);
        return 2;
    }

    catalogdemo::DemoServer server(options);
    const int port = server.Bind();
    if (port <= 0) {
        std::fprintf(stderr, "catalog-demo: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    const int httpsPort = https ? server.BindHttps() : -1;
    if (https && httpsPort <= 0) {
        std::fprintf(stderr, "catalog-demo: cannot serve HTTPS on 127.0.0.1:%d with %s and %s\n",
                     options.httpsPort, options.certificateFile.c_str(), options.keyFile.c_str());
        return 1;
    }
    std::thread([&server, stopSignals] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        server.Stop();
    }).detach();

    std::printf("catalog-demo listening on http://127.0.0.1:%d/\n", port);
    if (https) std::printf("catalog-demo listening on https://127.0.0.1:%d/\n", httpsPort);
    std::fflush(stdout);
    server.Serve();
    return 0;
}
