// TProgressSplash - the frameless progress window that calculations show and move.
#pragma once

#include "engine/progress_display.h"

#include <QProgressBar>
#include <QWidget>

// A translucent top-level window (opacity 200/255, not kept on top) with a
// 500 x 25 progress bar 10 pixels from its top, its value shown as a whole
// percentage ("42%"). Maximum and position are doubles; the bar works on a
// fixed integer scale so that any maximum fits QProgressBar's int range.
class TProgressSplash final : public QWidget, public TProgressDisplay {
public:
    explicit TProgressSplash(QWidget* parent = nullptr);

    // Shows the window and waits (up to a second) until it is on screen,
    // handling window-system and posted events but no user input or timers.
    void show() override;
    void hide() override;
    // Repaints the window at once; handles no other events.
    void refresh() override;
    void setmaximum(double nmaximum) override;
    void setposition(double nposition) override;

    double maximum() const { return maxvalue; }
    double position() const { return posvalue; }
    // The text the bar shows, e.g. "42%".
    QString text() const { return bar->text(); }
    const QProgressBar& progressbar() const { return *bar; }

    // Units of the bar's integer scale.
    static constexpr int scale = 1'000'000;

private:
    void updatebar();
    void waitforscreen();

    QProgressBar* bar;
    double maxvalue = 100;
    double posvalue = 0;
};
