// Reads an uncompressed Windows bitmap file into its header fields and raster colours, for checking written pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TBmpFile {
    std::int32_t width = 0;
    std::int32_t height = 0;       // as stored: positive for bottom-up rows
    std::uint16_t bitsperpixel = 0;
    std::uint32_t compression = 0;
    // Raster colours (red in bits 0-7, green 8-15, blue 16-23), row 0 at the top;
    // filled only for 24 bits per pixel without compression.
    std::vector<std::uint32_t> pixels;

    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Nothing when the file is missing, not a bitmap or shorter than its header says.
std::optional<TBmpFile> readbmp(const std::string& path);
