// The "Misc Fractals" page: Create/Reset, Iterate with the Info group, Save, size boxes, Info and link labels.
#include "window_driver.h"

#include "fractals/koch.h"
#include "fractals/sierpinski.h"
#include "platform/bitmap.h"
#include "platform/services.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

void choose(TWindowDriver& d, int index)
{
    auto* combo = d.child<QComboBox>("AdvComboBox1");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QStringList info(TWindowDriver& d)
{
    return {d.text("Label3"), d.text("Label4"), d.text("Label6"), d.text("Label5")};
}

} // namespace

class TestFractalsPage : public QObject {
    Q_OBJECT
private slots:
    void createIterateAndResetShowStatistics_data();
    void createIterateAndResetShowStatistics();
    void choosingAKindWaitsForReset();
    void iterateAfterMandelbrotTakesTheSurfaceBack();
    void refusedIterateChangesNothing();
    void saveWritesTriangleOutlines();
    void saveWithoutFractalSaysThereIsNothingToSave();
    void saveOfImpossibleSizeIsRefused();
    void unwritableFileIsReported();
    void heightFollowsWidth_data();
    void heightFollowsWidth();
    void infoOpensPageOnlyForTheTriangle();
    void linkLabelsLookLikeLinksAndOpenTheMakersPage();
};

void TestFractalsPage::createIterateAndResetShowStatistics_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QStringList>("shown");
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    const QLocale comma(QLocale::German, QLocale::Germany);
    QTest::newRow("triangle 0") << 0 << point << 0 << QStringList{"0", "1", "Area:", "100"};
    QTest::newRow("triangle 3") << 0 << point << 3 << QStringList{"3", "27", "Area:", "42.188"};
    QTest::newRow("triangle 5") << 0 << point << 5 << QStringList{"5", "243", "Area:", "23.73"};
    QTest::newRow("triangle 3 comma") << 0 << comma << 3 << QStringList{"3", "27", "Area:", "42,188"};
    QTest::newRow("curve 0") << 1 << point << 0 << QStringList{"0", "1", "Perimeter:", "1"};
    QTest::newRow("curve 1") << 1 << point << 1 << QStringList{"1", "4", "Perimeter:", "1.3333"};
    QTest::newRow("curve 1 comma") << 1 << comma << 1 << QStringList{"1", "4", "Perimeter:", "1,3333"};
    QTest::newRow("snowflake 0") << 2 << point << 0 << QStringList{"0", "3", "Perimeter:", "3"};
    QTest::newRow("snowflake 2") << 2 << point << 2 << QStringList{"2", "48", "Perimeter:", "5.3333"};
}

void TestFractalsPage::createIterateAndResetShowStatistics()
{
    QFETCH(int, kind);
    QFETCH(QLocale, locale);
    QFETCH(int, iterations);
    QFETCH(QStringList, shown);
    TWindowDriver d(locale);
    choose(d, kind);
    d.click("AdvGlowButton1");
    QCOMPARE(d.text("AdvGlowButton1"), QString("Reset"));
    QVERIFY(d.child<QPushButton>("AdvGlowButton2")->isEnabled());
    QVERIFY(d.window().iscreated());
    QVERIFY(!d.frame().isNull());
    for (int i = 0; i < iterations; ++i)
        d.click("AdvGlowButton2");
    QCOMPARE(info(d), shown);
    if (iterations > 0)
        QCOMPARE(d.status(0), QString("Done"));

    // Reset, twice, starts afresh at iteration 0 with the same kind.
    d.click("AdvGlowButton1");
    d.click("AdvGlowButton1");
    QCOMPARE(d.text("Label3"), QString("0"));
    QCOMPARE(d.window().fractal->getdata().iterations, 0);
}

void TestFractalsPage::choosingAKindWaitsForReset()
{
    TWindowDriver d;
    d.click("AdvGlowButton1");
    choose(d, 1);
    QCOMPARE(d.window().selfractal, 1);
    QVERIFY(dynamic_cast<TSpierpTri*>(d.window().fractal.get()));
    d.click("AdvGlowButton1");
    QVERIFY(dynamic_cast<TKochCur*>(d.window().fractal.get()));
    // The hidden "Select" button has the same effect as the list.
    d.child<QComboBox>("AdvComboBox1")->setCurrentIndex(2);
    d.click("AdvGlowButton3");
    QCOMPARE(d.window().selfractal, 2);
}

void TestFractalsPage::iterateAfterMandelbrotTakesTheSurfaceBack()
{
    TWindowDriver d;
    d.click("AdvGlowButton1");
    d.click("AdvGlowButton2");
    d.click("AdvGlowButton5");
    QCOMPARE(d.window().fractalstate, 1);
    d.window().draw();
    QCOMPARE(d.text("Label3"), QString("1")); // kept while the Mandelbrot set is shown
    d.click("AdvGlowButton2");
    QCOMPARE(d.window().fractalstate, 0);
    QCOMPARE(d.text("Label3"), QString("2"));
}

void TestFractalsPage::refusedIterateChangesNothing()
{
    TWindowDriver d;
    TTMSForm2& w = d.window();
    d.click("AdvGlowButton1");
    d.click("AdvGlowButton2");
    d.click("AdvGlowButton5");
    w.fractal->setmemorybudget(w.fractal->memoryused());
    d.click("AdvGlowButton2");
    QCOMPARE(d.messages, QStringList{"Not enough memory for another iteration"});
    QCOMPARE(w.fractal->getdata().iterations, 1);
    QCOMPARE(w.fractalstate, 1);
    QCOMPARE(d.text("Label3"), QString("1"));
}

void TestFractalsPage::saveWritesTriangleOutlines()
{
    TWindowDriver d;
    d.click("AdvGlowButton1");
    for (int i = 0; i < 3; ++i)
        d.click("AdvGlowButton2");
    d.settext("Edit7", "2500");
    d.leave("Edit7");
    QCOMPARE(d.text("Edit8"), QString("1198"));
    d.click("AdvGlowButton10");
    QCOMPARE(d.status(0), QString("Done"));
    QCOMPARE(bmpbitsperpixel(d.savename), 24);
    const QImage saved(d.savename);
    QCOMPARE(saved.size(), QSize(2500, 1198));

    // The figure at its own size in the top left quarter, in black outlines on white.
    TSpierpTri triangle(1250, 599);
    for (int i = 0; i < 3; ++i)
        triangle.iterate();
    TBitmap expected(2500, 1198);
    triangle.drawonbmp(expected);
    int black = 0;
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb pixel = saved.pixel(x, y);
            QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
            QCOMPARE(pixel == qRgb(0, 0, 0), expected.getpixel(x, y) == 0);
            if (pixel == qRgb(0, 0, 0)) {
                ++black;
                QVERIFY(x < 1251 && y < 600);
            }
        }
    }
    // Outlines, not the filled triangles the surface shows.
    QVERIFY(black > 1000);
    QVERIFY(black < 1250 * 599 / 20);
}

void TestFractalsPage::saveWithoutFractalSaysThereIsNothingToSave()
{
    TWindowDriver d;
    for (bool mandelbrotshown : {false, true}) {
        if (mandelbrotshown) {
            d.click("AdvGlowButton1");
            d.click("AdvGlowButton5");
        }
        d.messages.clear();
        d.click("AdvGlowButton10");
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].contains("nothing to save"));
        QCOMPARE(d.dialogs, 0);
        QVERIFY(!QFile::exists(d.savename));
        QVERIFY(d.window().drawfractaltobmp() == nullptr);
    }
}

void TestFractalsPage::saveOfImpossibleSizeIsRefused()
{
    TWindowDriver d;
    d.click("AdvGlowButton1");
    for (const auto& [width, height] : {std::pair{"100000", "100000"}, {"0", "10"}, {"10", "-1"}}) {
        d.messages.clear();
        d.settext("Edit7", width);
        d.settext("Edit8", height);
        d.click("AdvGlowButton10");
        QCOMPARE(d.messages.size(), 1);
        QVERIFY2(d.messages[0].contains(QString(width) + " x " + height), qPrintable(d.messages[0]));
        QVERIFY(!QFile::exists(d.savename));
    }
    QCOMPARE(d.window().fractalstate, 0);
}

void TestFractalsPage::unwritableFileIsReported()
{
    TWindowDriver d;
    d.click("AdvGlowButton1");
    d.savename = d.filepath("missing/triangle.bmp");
    d.click("AdvGlowButton10");
    QCOMPARE(d.messages.size(), 1);
    QCOMPARE(d.status(0), QString("Saving.."));
    QVERIFY(!QFile::exists(d.savename));
}

void TestFractalsPage::heightFollowsWidth_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("2500") << "2500" << "1198";
    QTest::newRow("1920") << "1920" << "920";
    QTest::newRow("1000") << "1000" << "479";
    QTest::newRow("not a number") << "1e3" << "599";
}

void TestFractalsPage::heightFollowsWidth()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    TWindowDriver d;
    d.settext("Edit7", width);
    d.leave("Edit7");
    QCOMPARE(d.text("Edit8"), height);
    QCOMPARE(d.messages.size(), width == "1e3" ? 1 : 0);
}

void TestFractalsPage::infoOpensPageOnlyForTheTriangle()
{
    TWindowDriver d;
    d.click("AdvGlowButton4");
    QCOMPARE(d.opened, QStringList{QUrl::fromLocalFile(webpagefile(TWebPage::zorvane)).toString()});
    for (int kind : {1, 2}) {
        choose(d, kind);
        d.click("AdvGlowButton4");
    }
    QCOMPARE(d.opened.size(), 1);
}

void TestFractalsPage::linkLabelsLookLikeLinksAndOpenTheMakersPage()
{
    TWindowDriver d;
    const QString address = QUrl::fromLocalFile(webpagefile(TWebPage::zorvane)).toString();
    for (const char* name : {"Label1", "Label2", "Label6"}) {
        auto* label = d.child<QLabel>(name);
        QCOMPARE(label->toolTip(), address);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(label, &enter);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(label->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QVERIFY(!label->font().underline());
        QTest::mouseClick(label, Qt::LeftButton);
    }
    QCOMPARE(d.opened, (QStringList{address, address, address}));
}

QTEST_MAIN(TestFractalsPage)
#include "test_fractals_page.moc"
