#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The numbers and texts the install dialog shows while an archive downloads.
namespace install {

// The announced size: the decimal value of Content-Length, 0 when absent or
// not a number.
std::uint64_t ExpectedSize(const std::optional<std::string>& contentLength);

// done * 100 / expected in whole numbers, 0 when nothing is expected, and
// never above 100 (a server that sends more than it announced).
int DownloadPercent(std::uint64_t doneBytes, std::uint64_t expectedBytes);

// The bar's position during the download: 10 + percent * 0.7, truncated.
int DownloadPosition(int percent);

// "%d%%" of a position.
std::string PercentText(int position);

// "120KB/s  350KB/2048KB"; without a known size "120KB/s  350KB". The speed is
// the whole kilobytes done over the whole seconds elapsed, 0 in the first
// second.
std::string SpeedDetail(std::uint64_t doneBytes, std::uint64_t expectedBytes,
                        std::int64_t elapsedSeconds);

// Lets through at most one report per interval of milliseconds (a steady
// count); the first one always passes.
class ReportThrottle {
  public:
    explicit ReportThrottle(std::uint64_t intervalMs) : intervalMs_(intervalMs) {}
    bool Due(std::uint64_t nowMs);
    // Milliseconds until the next report is due; 0 when it is due now.
    std::uint64_t MsUntilDue(std::uint64_t nowMs) const;

  private:
    std::uint64_t intervalMs_;
    std::optional<std::uint64_t> lastMs_;
};

}  // namespace install
