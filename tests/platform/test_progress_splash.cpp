// The progress splash window: its settings, the percentage it shows, and refresh without event handling.
#include "platform/progress_splash.h"

#include <QTest>
#include <QTimer>

class TestProgressSplash : public QObject {
    Q_OBJECT

private slots:
    void settings()
    {
        TProgressSplash splash;
        QVERIFY(splash.isWindow());
        QVERIFY(!splash.isVisible());
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(splash.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(qRound(splash.windowOpacity() * 255), 200);
        const QProgressBar& bar = splash.progressbar();
        QCOMPARE(bar.size(), QSize(500, 25));
        QCOMPARE(bar.y(), 10);
        QVERIFY(bar.isTextVisible());
    }

    void showandhide()
    {
        TProgressSplash splash;
        splash.show();
        QVERIFY(splash.isVisible());
        splash.refresh();
        splash.hide();
        QVERIFY(!splash.isVisible());
        splash.refresh(); // hidden: nothing to paint
    }

    void percentage_data()
    {
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 100.0 << 0.0 << "0%";
        QTest::newRow("42 of 100") << 100.0 << 42.0 << "42%";
        QTest::newRow("rounded") << 1000.0 << 426.0 << "43%";
        QTest::newRow("beyond int range") << 1e10 << 4.2e9 << "42%";
        QTest::newRow("full") << 748750.0 << 748750.0 << "100%";
        QTest::newRow("past the end") << 10.0 << 20.0 << "100%";
        QTest::newRow("empty grid") << 0.0 << 0.0 << "0%";
    }
    void percentage()
    {
        QFETCH(double, maximum);
        QFETCH(double, position);
        QFETCH(QString, text);
        TProgressSplash splash;
        splash.setposition(0); // a counter's reset comes before the new maximum
        splash.setmaximum(maximum);
        splash.setposition(position);
        QCOMPARE(splash.text(), text);
        QCOMPARE(splash.maximum(), maximum);
        QCOMPARE(splash.position(), position);
        const QProgressBar& bar = splash.progressbar();
        QVERIFY(bar.value() >= bar.minimum() && bar.value() <= bar.maximum());
    }

    void refreshhandlesnootherevents()
    {
        TProgressSplash splash;
        splash.show();
        bool fired = false;
        QTimer::singleShot(0, &splash, [&] { fired = true; });
        splash.setposition(50);
        splash.refresh();
        QVERIFY(!fired);
        QTRY_VERIFY(fired); // it was only held back
    }
};

QTEST_MAIN(TestProgressSplash)
#include "test_progress_splash.moc"
