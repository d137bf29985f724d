// Shared frame for the surface tests: a scene drawn through TQtDraw and the pixels it must give.
#pragma once

#include "platform/qt_draw.h"

#include <QImage>
#include <QTest>

#include <cmath>

namespace surfacechecks {

// A strip bitmap of w x h pixels, every one the given 0xAARRGGBB value.
inline TAdBitmap solidbitmap(int w, int h, std::uint32_t value)
{
    TAdBitmap bitmap;
    bitmap.ReserveMemory(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.SetPixel(x, y, value);
    return bitmap;
}

inline QRgb rgbof(std::uint32_t argb)
{
    return qRgb(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                static_cast<int>(argb & 0xFF));
}

// Black at alpha 100 over an opaque colour.
inline QRgb darkened(QRgb below)
{
    const auto channel = [](int c) { return static_cast<int>(std::lround(c * (255.0 - 100.0) / 255.0)); };
    return qRgb(channel(qRed(below)), channel(qGreen(below)), channel(qBlue(below)));
}

inline bool near(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

constexpr std::uint32_t imagecolour = 0xFF336699; // red 0x33, green 0x66, blue 0x99

// One frame as the main window draws it: white, a strip image at (20, 10), the
// zoom rectangle (white outline, black at alpha 100) over part of it, a filled
// Sierpinski leaf (C, B, A, C) and a red polyline.
inline void drawscene(TQtDraw& surface)
{
    const TAdBitmap bitmap = solidbitmap(40, 30, imagecolour);
    auto image = surface.CreateImage();
    image->LoadFromGraphic(bitmap);
    image->Restore();

    surface.ClearSurface(0xFFFFFF);
    surface.BeginScene();
    TAdCanvas& canvas = surface.Canvas();
    canvas.SetPenColor(Ad_ARGB(255, 0, 0, 0));
    canvas.SetBrushColor(Ad_ARGB(255, 0, 0, 0));
    image->Draw(surface, 20, 10, 0);
    canvas.Polygon({{100, 90}, {140, 90}, {120, 60}, {100, 90}});
    canvas.SetPenColor(Ad_ARGB(255, 255, 0, 0));
    canvas.MoveTo(150, 20);
    canvas.LineTo(190, 20);
    canvas.LineTo(190, 40);
    canvas.SetPenColor(Ad_ARGB(255, 255, 255, 255));
    canvas.SetBrushColor(Ad_ARGB(100, 0, 0, 0));
    canvas.Rectangle(50, 30, 30, 50); // corners given right to left, as in a drag to the left
    canvas.Release();
    surface.EndScene();
    surface.Flip();
}

// Checks the frame drawscene made.
inline void checkscene(const QImage& frame)
{
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), red = qRgb(255, 0, 0);
    const QRgb picture = rgbof(imagecolour);
    QVERIFY(!frame.isNull());
    QCOMPARE(frame.pixel(0, 0), white);
    // The image 1:1 from (20, 10) to (59, 39), where the rectangle does not cover it.
    QCOMPARE(frame.pixel(20, 10), picture);
    QCOMPARE(frame.pixel(59, 29), picture);
    QCOMPARE(frame.pixel(19, 10), white);
    QCOMPARE(frame.pixel(60, 10), white);
    QCOMPARE(frame.pixel(20, 40), white);
    // The rectangle covers x 30..49 and y 30..49: white border, darkened inside.
    QCOMPARE(frame.pixel(30, 30), white);
    QCOMPARE(frame.pixel(49, 49), white);
    QCOMPARE(frame.pixel(40, 49), white);
    QCOMPARE(frame.pixel(50, 40), white); // right of the rectangle: the image ends at 59 but y 40 is below it
    QVERIFY2(near(frame.pixel(35, 35), darkened(picture)), "translucent fill over the image");
    QVERIFY2(near(frame.pixel(35, 45), darkened(white)), "translucent fill over the background");
    QCOMPARE(frame.pixel(51, 35), picture);
    // The filled triangle.
    QCOMPARE(frame.pixel(120, 85), black);
    QCOMPARE(frame.pixel(100, 60), white);
    // The polyline: the corner drawn once, the last end point left out.
    QCOMPARE(frame.pixel(150, 20), red);
    QCOMPARE(frame.pixel(170, 20), red);
    QCOMPARE(frame.pixel(190, 20), red);
    QCOMPARE(frame.pixel(190, 30), red);
    QCOMPARE(frame.pixel(190, 40), white);
    QCOMPARE(frame.pixel(170, 21), white);
}

} // namespace surfacechecks
