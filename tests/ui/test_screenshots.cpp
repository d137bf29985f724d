// Under Xvfb with OpenGL: the real window shows the Mandelbrot set and the Koch snowflake; screenshots of both.
//
// The pictures go to $ZORVANE_SCREENSHOT_DIR when it is set (tools/screenshots
// sets docs/screenshots), otherwise to a temporary folder.
#include "window_driver.h"
#include "support/qt_controls.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>

namespace {

QImage grabwindow(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The panel's part of a screenshot of the main window.
QImage panelpart(TWindowDriver& d, const QImage& shot)
{
    const QPoint topleft = d.panel().mapTo(&d.window(), QPoint(0, 0));
    return shot.copy(QRect(topleft, d.panel().size()));
}

int colourcount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

int darkpixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 64;
    return dark;
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    void init();
    void mandelbrotSetIsShown();
    void kochSnowflakeIsShown();
};

void TestScreenshots::init()
{
    if (QGuiApplication::platformName() != "xcb" || !TQtDraw::openglavailable())
        QSKIP("needs an X display with OpenGL (run under xvfb-run)");
}

void TestScreenshots::mandelbrotSetIsShown()
{
    TWindowDriver d;
    QVERIFY(dynamic_cast<TQtDraw&>(*d.window().AdDraw).usesopengl());
    d.child<QTabWidget>("AdvToolBarPager1")->setCurrentIndex(1);
    d.click("AdvGlowButton5");
    QTRY_VERIFY(!d.frame().isNull());
    // Inside the set, at c = -0.5 + 0.3i and c = -0.08 + 0.16i, the picture is
    // black; until the screen has caught up it shows the panel or the progress window there.
    const auto shown = [&](const QImage& panel) {
        return qGray(panel.pixel(625, 389)) < 32 && qGray(panel.pixel(800, 347)) < 32 && colourcount(panel) > 20;
    };
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = grabwindow(d.window()), shown(panelpart(d, shot))), 10000);
    QVERIFY(shot.save(screenshotfolder() + "/mandelbrot.png"));
}

void TestScreenshots::kochSnowflakeIsShown()
{
    TWindowDriver d;
    auto* combo = d.child<QComboBox>("AdvComboBox1");
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    d.click("AdvGlowButton1");
    for (int i = 0; i < 4; ++i)
        d.click("AdvGlowButton2");
    QCOMPARE(d.text("Label5"), QString("9.4815"));
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = grabwindow(d.window()), darkpixels(panelpart(d, shot)) > 2000), 10000);
    QVERIFY(shot.save(screenshotfolder() + "/koch-snowflake.png"));
}

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
