// The text progress bar of zorvane-render: what it draws on a terminal, and that it stays silent otherwise.
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A stream that collects what is written to it.
class TCapture {
public:
    TCapture() : stream(open_memstream(&buffer, &size)) {}
    ~TCapture()
    {
        std::fclose(stream);
        std::free(buffer);
    }
    std::string text()
    {
        std::fflush(stream);
        return std::string(buffer, size);
    }
    std::FILE* stream;

private:
    char* buffer = nullptr;
    std::size_t size = 0;
};

TEST(TextProgressBar, ShowsThePositionAsBarAndPercent)
{
    TCapture capture;
    TTextProgressBar bar(capture.stream, true);
    bar.setposition(0);
    bar.setmaximum(200);
    bar.show();
    bar.setposition(100);
    bar.refresh();
    const std::string text = capture.text();
    std::string half = "\r[";
    half.append(20, '#').append(20, ' ').append("]  50%");
    EXPECT_NE(text.find(half), std::string::npos) << text;
    EXPECT_NE(text.find("   0%"), std::string::npos) << text;
}

TEST(TextProgressBar, RedrawsOnlyWhenTheLineChanges)
{
    TCapture capture;
    TTextProgressBar bar(capture.stream, true);
    bar.setmaximum(1000);
    bar.show();
    bar.setposition(500);
    bar.refresh();
    const std::size_t drawn = capture.text().size();
    bar.setposition(501); // still 50%, the same bar
    bar.refresh();
    bar.refresh();
    EXPECT_EQ(capture.text().size(), drawn);
}

TEST(TextProgressBar, HideClearsTheLine)
{
    TCapture capture;
    TTextProgressBar bar(capture.stream, true);
    bar.setmaximum(10);
    bar.show();
    bar.setposition(10);
    bar.refresh();
    EXPECT_NE(capture.text().find("100%"), std::string::npos);
    bar.hide();
    const std::string text = capture.text();
    std::string blank = "\r";
    blank.append(bar.line().size(), ' ').push_back('\r');
    EXPECT_EQ(text.substr(text.size() - blank.size()), blank);
}

TEST(TextProgressBar, ClampsAndHandlesAZeroMaximum)
{
    TTextProgressBar bar(stderr, false);
    bar.setmaximum(0);
    bar.setposition(5);
    EXPECT_NE(bar.line().find("  0%"), std::string::npos);
    bar.setmaximum(4);
    bar.setposition(9);
    EXPECT_NE(bar.line().find("100%"), std::string::npos);
}

TEST(TextProgressBar, DisabledDrawsNothing)
{
    TCapture capture;
    TTextProgressBar bar(capture.stream, false);
    bar.setmaximum(10);
    bar.show();
    bar.setposition(5);
    bar.refresh();
    bar.hide();
    EXPECT_EQ(capture.text(), "");
}

TEST(TextProgressBar, NothingBeforeShowOrAfterHide)
{
    TCapture capture;
    TTextProgressBar bar(capture.stream, true);
    bar.setmaximum(10);
    bar.setposition(5);
    bar.refresh();
    EXPECT_EQ(capture.text(), "");
    bar.show();
    bar.hide();
    const std::size_t after = capture.text().size();
    bar.setposition(9);
    bar.refresh();
    EXPECT_EQ(capture.text().size(), after);
}

} // namespace
