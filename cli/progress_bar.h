// TTextProgressBar - a progress display drawn as one line of text on a terminal (stderr by default).
#pragma once

#include "engine/progress_display.h"

#include <atomic>
#include <cstdio>
#include <string>

class TTextProgressBar : public TProgressDisplay {
public:
    // Draws on stream (not owned); when enabled is false it draws nothing at all,
    // so that redirected output holds no carriage returns.
    TTextProgressBar(std::FILE* stream, bool enabled);
    // A bar on stderr, enabled only when stderr is a terminal.
    static TTextProgressBar onstderr();

    void show() override;
    // Clears the bar's line.
    void hide() override;
    // Redraws the bar if what it shows has changed since it was last drawn.
    void refresh() override;
    // The maximum and position may be set from any thread; only show, hide and
    // refresh write to the stream.
    void setmaximum(double maximum) override { limit.store(maximum); }
    void setposition(double position) override { reached.store(position); }

    // The line the bar shows now, e.g. "[########            ]  40%".
    std::string line() const;

private:
    std::FILE* stream;
    bool enabled;
    bool visible = false;
    std::string drawn;
    std::atomic<double> limit{0};
    std::atomic<double> reached{0};
};
