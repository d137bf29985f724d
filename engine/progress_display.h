// TProgressDisplay - a window with a progress bar that a calculation can show and move.
#pragma once

// All operations are called on the main thread only.
class TProgressDisplay {
public:
    virtual ~TProgressDisplay() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Repaint now, without handling any other user-interface events.
    virtual void refresh() = 0;
    virtual void setmaximum(double maximum) = 0;
    virtual void setposition(double position) = 0;
};
