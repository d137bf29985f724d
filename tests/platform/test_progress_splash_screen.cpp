// The progress splash on a real X display: on screen and moving while its owner handles no events.
#include "platform/progress_splash.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The on-screen pixels of the splash's bar, read from the X server.
QImage baronscreen(const TProgressSplash& splash)
{
    const QRect bar(splash.progressbar().mapToGlobal(QPoint(0, 0)), splash.progressbar().size());
    return QGuiApplication::primaryScreen()->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height()).toImage();
}

} // namespace

class TestProgressSplashScreen : public QObject {
    Q_OBJECT

private slots:
    void movesonscreenwithouteventhandling()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(1);

        TProgressSplash splash;
        splash.setmaximum(100);
        splash.setposition(0);
        splash.show();
        const QImage empty = baronscreen(splash);
        splash.setposition(100);
        splash.refresh();
        const QImage full = baronscreen(splash);
        QCOMPARE(ticks, 0); // no timer got in while the window was put on screen

        // The bar's middle changes from the empty to the filled look.
        const QPoint middle(full.width() / 2, full.height() / 2);
        QVERIFY(!empty.isNull() && !full.isNull());
        QVERIFY(empty.pixel(middle) != full.pixel(middle));
        QCOMPARE(splash.text(), QString("100%"));
    }
};

QTEST_MAIN(TestProgressSplashScreen)
#include "test_progress_splash_screen.moc"
