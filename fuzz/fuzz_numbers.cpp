// libFuzzer target: the number parsing of the text boxes and of zorvane-render's arguments.
//
// Any input must either be read or be refused with the parser's own error:
// no crash, no other exception, no sanitizer finding. Beyond that the target
// checks what must hold for every text:
// - a real read from a box is finite, and the text floattostr writes for it
//   reads back in the same locale, with a point and with a comma separator;
// - the boxes and the command line agree on plain ASCII text without blanks:
//   the same texts are integers and reals there, with the same values;
// - the command line's lists, sizes and ranges are refused with a one-line
//   TUsageError naming the argument, or give values within their bounds.
#include "cli/options.h"
#include "cli/picture_size.h"
#include "platform/number_text.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const QLocale& pointlocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QLocale& commalocale()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

bool plainascii(std::string_view text)
{
    for (const char c : text)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

void boxreal(const QString& text, const QLocale& locale)
{
    long double value = 0;
    try {
        value = strtofloat(text, locale);
    } catch (const TConvertError& error) {
        // (what() is a C string: a NUL in the text ends it early.)
        check(text.contains(QChar(0)) || std::strstr(error.what(), "is not a valid floating point value."));
        return;
    }
    check(std::isfinite(value));
    for (const QLocale* shown : {&pointlocale(), &commalocale()}) {
        const long double back = strtofloat(floattostr(value, *shown), *shown);
        check(std::isfinite(back) && (back == 0) == (value == 0) && std::signbit(back) == (value < 0));
    }
}

void boxinteger(const QString& text)
{
    try {
        strtoint(text);
    } catch (const TConvertError& error) {
        check(text.contains(QChar(0)) || std::strstr(error.what(), "is not a valid integer value."));
    }
}

// The boxes read a point-locale real and an integer exactly as the command line does.
void boxesagreewithcommandline(std::string_view text)
{
    if (!plainascii(text))
        return;
    const QString qtext = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const auto cliint = parseint32(text);
    std::optional<int> boxint;
    try {
        boxint = strtoint(qtext);
    } catch (const TConvertError&) {
    }
    check(boxint == cliint);
    const auto clireal = parsereal(text);
    std::optional<long double> boxreal;
    try {
        boxreal = strtofloat(qtext, QLocale::c());
    } catch (const TConvertError&) {
    }
    check(boxreal.has_value() == clireal.has_value() && (!boxreal || *boxreal == *clireal));
}

template <class Read>
void usage(const Read& read)
{
    try {
        read();
    } catch (const TUsageError& error) {
        const std::string_view message = error.what();
        check(message.rfind("--", 0) == 0 || message.rfind("unexpected argument", 0) == 0);
    }
}

// The words of a command line, one per line of the input.
void commandline(std::string_view text)
{
    std::vector<std::string> words;
    for (std::string_view word : splitat(text, '\n'))
        words.emplace_back(word);
    usage([&] {
        const TArguments args(words);
        usage([&] { args.allowonly({"window", "size", "iterations", "output", "range"}); });
        usage([&] { args.reals("window", 4); });
        usage([&] { args.real("window"); });
        usage([&] { args.integer("iterations"); });
        usage([&] {
            const auto channels = args.integers("iterations", 3, 0, 255);
            for (const std::int32_t channel : channels)
                check(channel >= 0 && channel <= 255);
        });
        usage([&] {
            const TPictureSize size = readsize(args, "size");
            check(size.width > 0 && size.height > 0 &&
                  std::int64_t{size.width} * size.height <= std::numeric_limits<std::int32_t>::max());
        });
        usage([&] { args.choice("output", {"count", "abs"}); });
    });
    if (const auto range = parserange(text)) {
        const std::size_t dots = text.find("..");
        check(dots != std::string_view::npos && parseint32(text.substr(0, dots)) == range->first);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    boxreal(qtext, pointlocale());
    boxreal(qtext, commalocale());
    boxinteger(qtext);
    boxesagreewithcommandline(text);
    commandline(text);
    return 0;
}
