#include "measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

Timing Measure(const std::function<void()>& work) {
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    return {wall.count(), CpuSeconds() - cpuStart};
}

long PeakResidentKib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void PlainCopy(const std::string& from, const std::string& to, std::size_t blockSize) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t got = 0; ok && (got = ::read(in, block.get(), blockSize)) > 0;) {
        ok = ::write(out, block.get(), static_cast<std::size_t>(got)) == got;
    }
    ::close(in);
    ::close(out);
    if (!ok) {
        throw std::runtime_error("plain copy failed");
    }
}

} // namespace bench
