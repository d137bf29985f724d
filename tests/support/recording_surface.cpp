#include "support/recording_surface.h"

#include <algorithm>

TRecordingImage::~TRecordingImage()
{
    --surface.imagesalive;
}

void TRecordingImage::LoadFromGraphic(const TAdBitmap& bitmap)
{
    texture = bitmap;
    restored = false;
}

void TRecordingImage::Draw(TAdDraw&, int x, int y, int pattern)
{
    surface.record("image", {x, y, pattern, texture.Width(), texture.Height()}, this);
}

std::unique_ptr<TAdImage> TRecordingSurface::CreateImage()
{
    ++imagescreated;
    ++imagesalive;
    return std::make_unique<TRecordingImage>(*this);
}

void TRecordingSurface::record(std::string name, std::vector<int> args, const TRecordingImage* image)
{
    ops.push_back(Op{std::move(name), std::move(args), canvas.pen, canvas.brush, image});
}

std::size_t TRecordingSurface::count(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(ops.begin(), ops.end(), [&](const Op& op) { return op.name == name; }));
}

void TRecordingSurface::RecordingCanvas::Polygon(const std::vector<std::pair<int, int>>& points)
{
    std::vector<int> args;
    for (const auto& [x, y] : points) {
        args.push_back(x);
        args.push_back(y);
    }
    surface.record("polygon", std::move(args));
}
