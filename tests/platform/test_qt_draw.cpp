// The drawing surface on the plain-widget path (offscreen platform, no OpenGL).
#include "surface_checks.h"

#include "platform/qt_draw.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class TestQtDraw : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> panel;

private slots:
    void init()
    {
        panel = std::make_unique<QWidget>();
        panel->resize(200, 100);
        panel->show();
    }
    void cleanup()
    {
        TQtDraw::setdefaultmode(TQtDrawMode::automatic);
        panel.reset();
    }

    void offscreenhasnoopengl()
    {
        QVERIFY(!TQtDraw::openglavailable());
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        QVERIFY(!surface.usesopengl());
        QVERIFY(surface.CanDraw());
    }

    void drawsaframe()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        QVERIFY(surface.frame().isNull());
        surfacechecks::drawscene(surface);
        QCOMPARE(surface.frame().size(), QSize(200, 100));
        surfacechecks::checkscene(surface.frame());
    }

    void theviewshowsthepresentedframe()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        surfacechecks::drawscene(surface);
        const QImage shown = panel->grab().toImage();
        QCOMPARE(shown.size(), QSize(200, 100));
        surfacechecks::checkscene(shown);
    }

    void imagesaredrawnonetoone()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        // Values 0xAARRGGBB, i.e. bytes blue, green, red, alpha in memory.
        const std::uint32_t values[2][3] = {{0xFF102030, 0xFF405060, 0xFF708090},
                                            {0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203}};
        TAdBitmap bitmap;
        bitmap.ReserveMemory(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                bitmap.SetPixel(x, y, values[y][x]);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(bitmap.Data());
        QCOMPARE(bytes[0], std::uint8_t{0x30}); // blue first
        QCOMPARE(bytes[2], std::uint8_t{0x10}); // red third

        auto image = surface.CreateImage();
        image->LoadFromGraphic(bitmap);
        image->Restore();
        QCOMPARE(image->Width(), 3);
        QCOMPARE(image->Height(), 2);
        surface.ClearSurface(0xFFFFFF);
        surface.BeginScene();
        image->Draw(surface, 7, 5, 0);
        surface.EndScene();
        surface.Flip();

        const QImage frame = surface.frame();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(frame.pixel(7 + x, 5 + y), surfacechecks::rgbof(values[y][x]));
        for (const QPoint around : {QPoint(6, 5), QPoint(10, 5), QPoint(7, 4), QPoint(7, 7)})
            QCOMPARE(frame.pixel(around), qRgb(255, 255, 255));
    }

    void clearsurfacetakesarastercolour()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        surface.ClearSurface(0x00C08040); // red 0x40 in the low byte
        surface.Flip();
        QCOMPARE(surface.frame().pixel(199, 99), qRgb(0x40, 0x80, 0xC0));
    }

    void restorefollowsthepanel()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        panel->resize(300, 150);
        surface.Restore();
        QVERIFY(surface.CanDraw());
        surface.ClearSurface(0);
        surface.Flip();
        QCOMPARE(surface.frame().size(), QSize(300, 150));
        QCOMPARE(surface.frame().pixel(299, 149), qRgb(0, 0, 0));
        const auto views = panel->findChildren<QWidget*>();
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first()->geometry(), panel->rect());
    }

    void restoreleavesanuninitialisedsurfacealone()
    {
        TQtDraw surface(panel.get());
        surface.Restore();
        QVERIFY(!surface.CanDraw());
        QVERIFY(panel->findChildren<QWidget*>().isEmpty());
    }

    void thepanelkeepsthemouse()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        QCOMPARE(panel->childAt(50, 50), nullptr);
    }

    void injectedfailure_data()
    {
        QTest::addColumn<bool>("bydefault");
        QTest::newRow("constructor") << false;
        QTest::newRow("default mode") << true;
    }
    void injectedfailure()
    {
        QFETCH(bool, bydefault);
        if (bydefault)
            TQtDraw::setdefaultmode(TQtDrawMode::fail);
        TQtDraw surface(panel.get(), bydefault ? TQtDraw::defaultmode() : TQtDrawMode::fail);
        QVERIFY(!surface.Initialize());
        QVERIFY(!surface.CanDraw());
        surfacechecks::drawscene(surface);
        surface.Restore();
        QVERIFY(!surface.CanDraw());
        QVERIFY(surface.frame().isNull());
        QVERIFY(panel->findChildren<QWidget*>().isEmpty());
    }

    void releaseendsdrawing()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        surface.Release();
        QVERIFY(!surface.CanDraw());
        QVERIFY(panel->findChildren<QWidget*>().isEmpty());
        QVERIFY(surface.Initialize());
        QVERIFY(surface.CanDraw());
    }

    void outlivingthepanelissafe()
    {
        TQtDraw surface(panel.get());
        QVERIFY(surface.Initialize());
        panel.reset();
        QVERIFY(!surface.CanDraw());
        surface.Restore();
        QVERIFY(!surface.Initialize());
    }
};

QTEST_MAIN(TestQtDraw)
#include "test_qt_draw.moc"
