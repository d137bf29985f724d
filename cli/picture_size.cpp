#include "cli/picture_size.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

TPictureSize readsize(const TArguments& args, std::string_view name)
{
    const std::string value = args.text(name);
    const auto pieces = splitat(value, 'x');
    const auto width = pieces.size() == 2 ? parseint32(pieces[0]) : std::nullopt;
    const auto height = pieces.size() == 2 ? parseint32(pieces[1]) : std::nullopt;
    if (!width || !height)
        usageerror(name, "\"" + value + "\" is not WIDTHxHEIGHT (two integers, e.g. 1250x599)");
    if (*width <= 0 || *height <= 0)
        usageerror(name, "width and height must be greater than 0, got \"" + value + "\"");
    // The engine counts points in 32-bit integers.
    if (std::int64_t{*width} * *height > std::numeric_limits<std::int32_t>::max())
        usageerror(name, "\"" + value + "\" has more than 2147483647 pixels");
    return {*width, *height};
}

namespace {

// The first number in a file, or nothing (missing file, "max", ...).
std::optional<std::uint64_t> readnumber(const char* path)
{
    std::ifstream file(path);
    std::uint64_t value = 0;
    if (file >> value)
        return value;
    return std::nullopt;
}

std::uint64_t physicalmemoryavailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kilobytes = 0;
        if (fields >> key >> kilobytes && key == "MemAvailable:")
            return kilobytes * 1024u;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pagesize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pagesize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pagesize);
}

} // namespace

std::uint64_t availablememory()
{
    std::uint64_t available = physicalmemoryavailable();
    // In a container the control group's limit is what the kernel enforces.
    const auto limit = readnumber("/sys/fs/cgroup/memory.max");
    const auto used = readnumber("/sys/fs/cgroup/memory.current");
    if (limit && used)
        available = std::min(available, *limit > *used ? *limit - *used : 0);
    return available;
}

void checkfitsinmemory(std::string_view name, std::initializer_list<std::uint64_t> parts)
{
    std::uint64_t bytes = 0;
    for (std::uint64_t part : parts)
        bytes = part > std::numeric_limits<std::uint64_t>::max() - bytes ? std::numeric_limits<std::uint64_t>::max()
                                                                          : bytes + part;
    const std::uint64_t available = availablememory();
    if (bytes > available) {
        constexpr double mebibyte = 1024.0 * 1024.0;
        std::ostringstream message;
        message.precision(0);
        message << std::fixed << "the picture needs about " << bytes / mebibyte << " MiB of memory, only "
                << available / mebibyte << " MiB are available";
        usageerror(name, message.str());
    }
}
