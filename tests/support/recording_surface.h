// TRecordingSurface - a drawing surface that records what is drawn on it, for tests and benchmarks.
#pragma once

#include "engine/drawing_surface.h"

#include <string>
#include <vector>

class TRecordingSurface;

class TRecordingImage : public TAdImage {
public:
    explicit TRecordingImage(TRecordingSurface& owner) : surface(owner) {}
    ~TRecordingImage() override;
    void LoadFromGraphic(const TAdBitmap& bitmap) override;
    void Restore() override { restored = true; }
    void Draw(TAdDraw& target, int x, int y, int pattern) override;
    int Width() const override { return texture.Width(); }
    int Height() const override { return texture.Height(); }

    TAdBitmap texture;
    bool restored = false;

private:
    TRecordingSurface& surface;
};

class TRecordingSurface : public TAdDraw {
public:
    // One recorded operation: its name, integer arguments and the colours in force.
    struct Op {
        std::string name;
        std::vector<int> args;
        TAndorraColor pen;
        TAndorraColor brush;
        const TRecordingImage* image = nullptr;
    };

    bool Initialize() override { initialised = initialiseresult; return initialised; }
    bool CanDraw() const override { return initialised; }
    void ClearSurface(std::uint32_t colour) override { record("clear", {static_cast<int>(colour)}); }
    void BeginScene() override { record("begin", {}); }
    void EndScene() override { record("end", {}); }
    void Flip() override { record("flip", {}); }
    void Restore() override { record("restore", {}); }
    void Release() override { record("release", {}); }
    TAdCanvas& Canvas() override { return canvas; }
    std::unique_ptr<TAdImage> CreateImage() override;

    void record(std::string name, std::vector<int> args, const TRecordingImage* image = nullptr);
    std::size_t count(const std::string& name) const;

    bool initialiseresult = true;
    bool initialised = true;
    std::vector<Op> ops;
    int imagescreated = 0;
    int imagesalive = 0;

private:
    class RecordingCanvas : public TAdCanvas {
    public:
        explicit RecordingCanvas(TRecordingSurface& s) : surface(s) {}
        void SetPenColor(TAndorraColor c) override { pen = c; }
        void SetBrushColor(TAndorraColor c) override { brush = c; }
        TAndorraColor PenColor() const override { return pen; }
        TAndorraColor BrushColor() const override { return brush; }
        void Rectangle(int x1, int y1, int x2, int y2) override { surface.record("rectangle", {x1, y1, x2, y2}); }
        void Polygon(const std::vector<std::pair<int, int>>& points) override;
        void MoveTo(int x, int y) override { surface.record("moveto", {x, y}); }
        void LineTo(int x, int y) override { surface.record("lineto", {x, y}); }
        void Release() override { surface.record("canvasrelease", {}); }
        TAndorraColor pen;
        TAndorraColor brush;

    private:
        TRecordingSurface& surface;
    };
    RecordingCanvas canvas{*this};
};
