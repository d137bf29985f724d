#include "ui/picture_size.h"

#include <unistd.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

std::uint64_t physicalmemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pagesize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pagesize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pagesize);
}

static std::string megabytes(std::uint64_t bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

void checkpicturesize(std::int64_t width, std::int64_t height, std::initializer_list<std::uint64_t> parts)
{
    std::uint64_t bytes = 0;
    for (const std::uint64_t part : parts)
        bytes = part > std::numeric_limits<std::uint64_t>::max() - bytes ? std::numeric_limits<std::uint64_t>::max()
                                                                          : bytes + part;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1)
        throw std::runtime_error("Cannot make a picture of " + size +
                                 " pixels: width and height must be at least 1.");
    // The progress counter and the engine count a picture's points in 32 bits.
    if (width * height > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error("A picture of " + size + " pixels is too large: at most " +
                                 std::to_string(std::numeric_limits<std::int32_t>::max()) +
                                 " pixels are possible.");
    const std::uint64_t available = physicalmemory();
    if (available != 0 && bytes > available)
        throw std::runtime_error("A picture of " + size + " pixels needs about " + megabytes(bytes) +
                                 " of memory, more than this computer has (" + megabytes(available) +
                                 "). Please choose a smaller size.");
}
