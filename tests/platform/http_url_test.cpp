// The one rule every request splits its URL by, the same on every system.
#include <gtest/gtest.h>

#include "platform/http.h"

namespace {

using platform::http::SplitUrl;
using platform::http::UrlParts;

TEST(HttpUrl, HostPortAndObject) {
    // Each case gives host, port and object, with a fourth field marking https. The scheme matches
    // case-insensitively while the host keeps its case. Without a port, 80 or 443 follows from the
    // scheme. Leading zeros in a port are accepted, and the object begins with '/' even before a
    // bare query.
    const std::pair<const char*, UrlParts> cases[] = {
        {"http://127.0.0.1:18080/api/", {"127.0.0.1", 18080, "/api/"}},
        {"http://example.com/a/b?x=1&y=2", {"example.com", 80, "/a/b?x=1&y=2"}},
        {"HTTP://Example.com", {"Example.com", 80, "/"}},
        {"http://h:8080?x=1", {"h", 8080, "/?x=1"}},
        {"http://h?x=/y", {"h", 80, "/?x=/y"}},
        {"http://h:1/", {"h", 1, "/"}},
        {"http://h:65535/", {"h", 65535, "/"}},
        {"http://h:080/", {"h", 80, "/"}},
        {"http://h/p:99", {"h", 80, "/p:99"}},
        {"https://example.com/api/", {"example.com", 443, "/api/", true}},
        {"HTTPS://h:8443?x=1", {"h", 8443, "/?x=1", true}},
        {"https://h:80/", {"h", 80, "/", true}},
    };
    for (const auto& [url, parts] : cases) EXPECT_EQ(SplitUrl(url), parts) << url;
}

TEST(HttpUrl, WhatIsNoUrlOfARequest) {
    // Rejected inputs are a missing scheme or host, any scheme other than http or https, and ports
    // that are empty, zero, negative, non-numeric, above 65535 or contain a blank.
    for (const char* url : {"", "http://", "http:///x", "http://:80/", "https://", "https://:443/",
                            "ftp://h/", "h/x", "http://h:/", "https//h/", "https://h:0/",
                            "http://h:0/", "http://h:65536/", "http://h:99999/", "http://h:80x/",
                            "http://h:-1/", "http://h: 80/", "http://h:123456/"}) {
        // Invalid input yields an empty optional rather than partial parts.
        EXPECT_EQ(SplitUrl(url), std::nullopt) << url;
    }
}

}  // namespace
