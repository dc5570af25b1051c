#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What the demo catalogue does wrong on request, so that tests can see how the
// tool copes. A rule applies to requests of one kind ("api", "download", "page",
// a catalogue method name such as "search", or "any").
namespace catalogdemo {

struct Misbehaviour {
    std::string target = "any";
    int status = 0;                   // answer with this status instead (0: the normal one)
    int delayMs = 0;                  // wait this long before answering
    long long dropAfter = -1;         // close the connection after this many body bytes
    bool noLength = false;            // send the body chunked, without Content-Length
    std::optional<std::string> body;  // answer with this body instead
    long long fillBytes = 0;          // ...or with this many bytes of 'x' (a huge answer)
    std::string contentType;          // answer with this Content-Type instead
    std::string location;             // a Location header (with status 301/302: a redirect)
    int chunkBytes = 0;               // send the body in pieces of this size...
    int chunkDelayMs = 0;             // ...with this pause after each piece
    long long pauseAfter = -1;        // stop sending for pauseMs once this many body bytes are out
    int pauseMs = 0;
    std::string proxyAuth;  // "user:password": requests in proxy form must give them (else 407)
    std::optional<std::string> sha256;  // the records' plugin_sha256 instead ("": no such key)
    int times = 0;                      // matching requests it applies to; 0: until reset
};

// Reads a rule from control parameters: target, status, delay_ms, drop_after,
// no_length, body, fill_bytes, content_type, location, chunk_bytes, chunk_delay_ms,
// pause_after, pause_ms, proxy_auth, sha256, times.
Misbehaviour ParseMisbehaviour(const std::multimap<std::string, std::string>& params);

class MisbehaviourTable {
  public:
    void Add(Misbehaviour rule);
    void Clear();
    // The first rule for this request kind or method, counted as used once.
    std::optional<Misbehaviour> Take(const std::string& kind, const std::string& method);

  private:
    std::mutex mutex_;
    std::vector<Misbehaviour> rules_;
};

}  // namespace catalogdemo
