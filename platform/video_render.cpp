#include "platform/video_render.h"

#include "engine/mandelbrot_grid.h"
#include "platform/bitmap.h"
#include "platform/memory.h"
#include "video/frame_loop.h"

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

std::int32_t lastframe(const TVideo& video, const TVideoRenderOptions& options)
{
    return options.last < 0 ? video.getframecount() - 1 : options.last;
}

bool wholevideo(const TVideo& video, const TVideoRenderOptions& options)
{
    return options.first == 0 && lastframe(video, options) == video.getframecount() - 1;
}

std::string writtenframes(std::int32_t first, std::optional<std::int32_t> last)
{
    if (!last)
        return "No frame was written.";
    if (*last == first)
        return "Frame " + std::to_string(first) + " was written.";
    return "Frames " + std::to_string(first) + " to " + std::to_string(*last) + " were written.";
}

} // namespace

std::uint64_t videorenderbytes(std::int64_t width, std::int64_t height, const std::string& output)
{
    return totalbytes({TMandelBrotM::gridbytes(width, height), TBitmap::bitmapbytes(width, height),
                       videoencoderbytes(videoformatfor(output), width, height)});
}

std::string videorenderrefusal(const TVideo& video, const TVideoRenderOptions& options)
{
    const RVideoData& data = video.videoData;
    if (std::string error = videorefusal(data.frames, options.output, data.reswidth, data.resheight); !error.empty())
        return error;
    if (std::string error = videorangeerror(options.first, lastframe(video, options), data.frames); !error.empty())
        return error;
    const TVideoFormat format = wholevideo(video, options) ? videoformatfor(options.output) : TVideoFormat::none;
    if (format != TVideoFormat::none) {
        if (options.fps <= 0)
            return "The frame rate of a video file must be at least 1, not " + std::to_string(options.fps) + ".";
        if (std::string error = videosizeerror(format, data.reswidth, data.resheight); !error.empty())
            return error;
    }
    const std::uint64_t needed = videorenderbytes(data.reswidth, data.resheight, options.output);
    const std::uint64_t available = availablememory();
    if (needed > available)
        return "Frames of " + std::to_string(data.reswidth) + " x " + std::to_string(data.resheight) +
               " need about " + mebibytes(needed) + " of memory; only " + mebibytes(available) + " are available.";
    return "";
}

void rendervideo(TMandelBrotM& engine, TVideo& video, const TVideoRenderOptions& options,
                 const std::function<void(std::int32_t index)>& frameready)
{
    if (const std::string refusal = videorenderrefusal(video, options); !refusal.empty())
        throw std::runtime_error(refusal);
    const std::int32_t width = video.videoData.reswidth;
    const std::int32_t height = video.videoData.resheight;
    const TVideoFormat format = wholevideo(video, options) ? videoformatfor(options.output) : TVideoFormat::none;

    std::optional<std::int32_t> lastwritten;
    try {
        TBitmap frame(width, height);
        std::unique_ptr<TVideoEncoder> encoder;
        if (format != TVideoFormat::none)
            encoder = std::make_unique<TVideoEncoder>(options.output, format, width, height, options.fps);
        renderframes(engine, video, frame, options.first, lastframe(video, options), [&](std::int32_t index) {
            frame.savetofile(QString::fromStdString(framefilename(options.output, index)));
            lastwritten = index;
            if (encoder)
                encoder->addframe(frame.qimage());
            if (frameready)
                frameready(index);
        });
        if (encoder)
            encoder->finish();
    } catch (const std::exception& e) {
        // The encoder, destroyed on the way here, has removed its unfinished file.
        std::string message = e.what();
        if (!message.empty() && message.back() != '.')
            message += '.';
        message += " " + writtenframes(options.first, lastwritten);
        if (format != TVideoFormat::none)
            message += " The video file was not written.";
        throw std::runtime_error(message);
    }
}
