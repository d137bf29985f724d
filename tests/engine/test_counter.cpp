// The progress counter: counts, progress shown on the display, waits for workers.
#include "engine/counter.h"

#include "recording_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Counter, CountsPointsAndShowsFullProgressBeforeHiding)
{
    TRecordingProgress display;
    TCounter counter(&display);
    counter.reset();
    counter.settocalc(4, 5);
    counter.startcalc();
    EXPECT_TRUE(counter.isrunning());
    std::thread worker([&] {
        counter.done(5);
        counter.done(15);
    });
    worker.join();
    counter.endcalc();

    EXPECT_FALSE(counter.isrunning());
    EXPECT_EQ(counter.getpointstocalc(), 20);
    EXPECT_EQ(counter.getpointscalced(), 20);
    EXPECT_GE(counter.getelapsedtime(), 0.0);
    const std::size_t hide = display.last("hide");
    ASSERT_LT(hide, display.ops.size());
    ASSERT_GT(hide, 0u);
    EXPECT_EQ(display.ops[hide - 1].name, "position");
    EXPECT_EQ(display.ops[hide - 1].value, 20.0);
    EXPECT_LT(display.first("show"), hide);
}

TEST(Counter, ResetClearsThePositionBeforeTheNewMaximum)
{
    TRecordingProgress display;
    TCounter counter(&display);
    counter.settocalc(10, 10);
    counter.done(100);
    display.ops.clear();

    counter.reset();
    counter.settocalc(3, 7);
    EXPECT_EQ(counter.getpointscalced(), 0);
    EXPECT_EQ(counter.getelapsedtime(), 0.0);
    ASSERT_EQ(display.ops.size(), 2u);
    EXPECT_EQ(display.ops[0].name, "position");
    EXPECT_EQ(display.ops[0].value, 0.0);
    EXPECT_EQ(display.ops[1].name, "maximum");
    EXPECT_EQ(display.ops[1].value, 21.0);
}

TEST(Counter, ResetLeavesRunningWorkersCounted)
{
    TCounter counter(nullptr);
    counter.enter();
    counter.reset();
    EXPECT_EQ(counter.getthreadson(), 1);
    counter.leav();
    EXPECT_EQ(counter.getthreadson(), 0);
}

TEST(Counter, WaitReturnsAtOnceWhenNotAboveTheBound)
{
    TRecordingProgress display;
    TCounter counter(&display);
    for (int i = 0; i < 3; ++i)
        counter.enter();
    counter.waitforthreadsn(3);
    EXPECT_EQ(display.count("refresh"), 0u);
    EXPECT_EQ(counter.getthreadson(), 3);
    for (int i = 0; i < 3; ++i)
        counter.leav();
}

TEST(Counter, WaitReturnsOnlyAfterAWorkerLeaves)
{
    TRecordingProgress display;
    TCounter counter(&display);
    for (int i = 0; i < 4; ++i)
        counter.enter();
    std::atomic<bool> left{false};
    std::atomic<bool> waiting{false};
    // The worker leaves only once the main thread is inside the wait loop.
    display.onrefresh = [&] { waiting = true; };
    std::thread worker([&] {
        while (!waiting)
            std::this_thread::yield();
        left = true;
        counter.leav();
    });
    counter.waitforthreadsn(3);
    EXPECT_TRUE(left);
    EXPECT_EQ(counter.getthreadson(), 3);
    EXPECT_GE(display.count("refresh"), 1u);
    worker.join();
    for (int i = 0; i < 3; ++i)
        counter.leav();
    counter.waitforthreads();
    EXPECT_EQ(counter.getthreadson(), 0);
}

TEST(Counter, RefreshHandsThePointsCountToTheDisplay)
{
    TRecordingProgress display;
    TCounter counter(&display);
    counter.done(42);
    EXPECT_EQ(display.ops.size(), 0u); // workers never touch the display
    counter.refresh();
    ASSERT_EQ(display.ops.size(), 2u);
    EXPECT_EQ(display.ops[0].name, "position");
    EXPECT_EQ(display.ops[0].value, 42.0);
    EXPECT_EQ(display.ops[1].name, "refresh");
}

TEST(Counter, WorksWithoutADisplay)
{
    TCounter counter(nullptr);
    counter.reset();
    counter.settocalc(2, 3);
    counter.startcalc();
    counter.done(6);
    counter.refresh();
    counter.endcalc();
    EXPECT_EQ(counter.getpointscalced(), 6);
}

} // namespace
