// The drawing surface on OpenGL, under a real X server; skips where no context can be made.
#include "surface_checks.h"

#include "platform/qt_draw.h"

#include <QOpenGLWidget>
#include <QTest>
#include <QWidget>

class TestQtDrawOpenGL : public QObject {
    Q_OBJECT

private slots:
    void drawsaframeonopengl()
    {
        if (!TQtDraw::openglavailable())
            QSKIP("no OpenGL context can be made here");
        QWidget panel;
        panel.resize(200, 100);
        TQtDraw surface(&panel);
        QVERIFY(surface.Initialize());
        QVERIFY(surface.usesopengl());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        surfacechecks::drawscene(surface);
        surfacechecks::checkscene(surface.frame());

        auto* view = panel.findChild<QOpenGLWidget*>();
        QVERIFY(view);
        QCOMPARE(view->geometry(), panel.rect());
        const QImage shown = view->grabFramebuffer();
        QCOMPARE(shown.size(), QSize(200, 100));
        surfacechecks::checkscene(shown);

        panel.resize(300, 150);
        surface.Restore();
        surface.ClearSurface(0);
        surface.Flip();
        QTRY_COMPARE(view->size(), QSize(300, 150));
        QCOMPARE(view->grabFramebuffer().pixel(299, 149), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(TestQtDrawOpenGL)
#include "test_qt_draw_opengl.moc"
