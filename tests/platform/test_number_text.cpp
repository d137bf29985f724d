// Number texts in a point locale and a comma locale: the 15-digit general format and the parsers.
#include "platform/number_text.h"

#include <QTest>

#include <cstdlib>
#include <limits>

namespace {

const QLocale pointlocale = QLocale::c();
const QLocale commalocale = QLocale(QLocale::German, QLocale::Germany);

// The same text in the comma locale.
QString withcomma(QString text)
{
    return text.replace('.', ',');
}

QString floatmessage(const QString& text)
{
    return '"' + text + "\" is not a valid floating point value.";
}

} // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void general_data()
    {
        QTest::addColumn<long double>("value");
        QTest::addColumn<QString>("text"); // in the point locale
        const auto row = [](const char* name, long double value, const char* text) {
            QTest::newRow(name) << value << QString(text);
        };
        row("zero", 0.0L, "0");
        row("negative zero", -0.0L, "0");
        row("integer", -2.0L, "-2");
        row("panel width", 1250.0L, "1250");
        row("duration", 0.8125L, "0.8125");
        row("one tenth", 0.1L, "0.1");
        row("coordinate", -1.16L, "-1.16");
        row("zoomed corner", -1.0L + 50.0L * (2.0L / 599.0L), "-0.833055091819699");
        row("one third rounds down", 1.0L / 3.0L, "0.333333333333333");
        row("two thirds rounds up", 2.0L / 3.0L, "0.666666666666667");
        row("smallest fixed", 0.00001L, "0.00001");
        row("fixed with zeros", -0.000015L, "-0.000015");
        row("just below fixed", 0.0000099999L, "9.9999E-6");
        row("one millionth", 1e-6L, "1E-6");
        row("scientific fraction", -1.5e-6L, "-1.5E-6");
        row("15 integer digits", 123456789012345.0L, "123456789012345");
        row("largest fixed", 999999999999999.0L, "999999999999999");
        row("16 integer digits", 1234567890123456.0L, "1.23456789012346E15");
        row("rounds up to 16 digits", 999999999999999.9L, "1E15");
        row("large", 1e20L, "1E20");
        row("extended range high", 1e4000L, "1E4000");
        row("extended range low", -2.5e-4000L, "-2.5E-4000");
        row("not a number", std::numeric_limits<long double>::quiet_NaN(), "NAN");
        row("infinity", std::numeric_limits<long double>::infinity(), "INF");
        row("minus infinity", -std::numeric_limits<long double>::infinity(), "-INF");
    }
    void general()
    {
        QFETCH(long double, value);
        QFETCH(QString, text);
        QCOMPARE(floattostr(value, pointlocale), text);
        QCOMPARE(floattostr(value, commalocale), withcomma(text));
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text"); // in the point locale
        QTest::addColumn<long double>("value");
        const auto row = [](const char* text, long double value) { QTest::newRow(text) << QString(text) << value; };
        row("1.5", 1.5L);
        row("-2", -2.0L);
        row("+3", 3.0L);
        row(".5", 0.5L);
        row("5.", 5.0L);
        row("  7.25  ", 7.25L);
        row("1E-6", 1e-6L);
        row("1.5e+3", 1500.0L);
        row("-0.833055091819699", -0.833055091819699L);
        row("1e4000", 1e4000L);
        row("1e-99999", 0.0L); // underflow reads as zero
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(long double, value);
        QCOMPARE(strtofloat(text, pointlocale), value);
        QCOMPARE(strtofloat(withcomma(text), commalocale), value);
    }

    void parsingkeepsextendedprecision()
    {
        const long double tenth = strtofloat("0.1", pointlocale);
        QVERIFY(tenth == 0.1L);
        QVERIFY(tenth != static_cast<long double>(0.1));
        // A number written with 15 digits reads back to within its last digit.
        const long double third = 1.0L / 3.0L;
        QVERIFY(std::abs(strtofloat(floattostr(third, commalocale), commalocale) - third) < 1e-15L);
    }

    void parsingerrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commalocale");
        const auto row = [](const char* name, const QString& text, bool comma) {
            QTest::newRow(name) << text << comma;
        };
        row("empty", "", false);
        row("blank", "  ", false);
        row("word", "abc", false);
        row("two separators", "1.2.3", false);
        row("comma in a point locale", "-1,115", false);
        row("point in a comma locale", "-1.115", true);
        row("thousands separator (point locale)", "1,000.5", false);
        row("thousands separator (comma locale)", "1.000,5", true);
        row("inner blank", "1 000", false);
        row("trailing garbage", "1.5x", false);
        row("bare exponent", "1e", false);
        row("bare sign", "-", false);
        row("bare separator", ".", false);
        row("two signs", "+-1", false);
        row("hexadecimal", "0x10", false);
        row("nan", "nan", false);
        row("inf", "inf", false);
        row("infinity", "-Infinity", false);
        row("overflow", "1e99999", false);
        row("non-ascii digits", QString::fromUtf8("\u0661\u0662"), false);
    }
    void parsingerrors()
    {
        QFETCH(QString, text);
        QFETCH(bool, commalocale);
        try {
            strtofloat(text, commalocale ? ::commalocale : pointlocale);
            QFAIL("no error");
        } catch (const TConvertError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), floatmessage(text));
        }
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        const auto good = [](const char* text, int value) { QTest::newRow(text) << QString(text) << value << true; };
        const auto bad = [](const char* text) { QTest::newRow(text) << QString(text) << 0 << false; };
        good("1250", 1250);
        good("-7", -7);
        good("+3", 3);
        good(" 12 ", 12);
        good("2147483647", 2147483647);
        good("-2147483648", -2147483647 - 1);
        bad("");
        bad("abc");
        bad("2147483648");
        bad("-2147483649");
        bad("1.0");
        bad("1,0");
        bad("1 000");
        bad("0x10");
        bad("+-1");
        bad("--1");
        bad("12a");
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, valid);
        if (valid) {
            QCOMPARE(strtoint(text), value);
            return;
        }
        try {
            strtoint(text);
            QFAIL("no error");
        } catch (const TConvertError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), '"' + text + "\" is not a valid integer value.");
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
