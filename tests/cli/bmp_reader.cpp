#include "bmp_reader.h"

#include <fstream>
#include <iterator>

namespace {

std::uint32_t little(const std::vector<unsigned char>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + i];
    return value;
}

} // namespace

std::optional<TBmpFile> readbmp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    TBmpFile bmp;
    const std::uint32_t dataoffset = little(bytes, 10, 4);
    bmp.width = static_cast<std::int32_t>(little(bytes, 18, 4));
    bmp.height = static_cast<std::int32_t>(little(bytes, 22, 4));
    bmp.bitsperpixel = static_cast<std::uint16_t>(little(bytes, 28, 2));
    bmp.compression = little(bytes, 30, 4);
    if (bmp.bitsperpixel != 24 || bmp.compression != 0 || bmp.width <= 0 || bmp.height == 0)
        return bmp;
    const bool bottomup = bmp.height > 0;
    const std::size_t rows = bottomup ? bmp.height : -static_cast<std::int64_t>(bmp.height);
    const std::size_t stride = (static_cast<std::size_t>(bmp.width) * 3 + 3) / 4 * 4;
    if (bytes.size() < dataoffset + rows * stride)
        return std::nullopt;
    bmp.pixels.resize(rows * bmp.width);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t row = dataoffset + (bottomup ? rows - 1 - y : y) * stride;
        for (std::size_t x = 0; x < static_cast<std::size_t>(bmp.width); ++x) {
            const std::size_t at = row + 3 * x; // blue, green, red
            bmp.pixels[y * bmp.width + x] = bytes[at + 2] | (bytes[at + 1] << 8) | (bytes[at] << 16);
        }
    }
    return bmp;
}
