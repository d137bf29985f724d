// TPanel - the plain panel between ribbon and status bar that holds the drawing surface.
#pragma once

#include <QWidget>

// Reports its size changes and the mouse presses, moves and releases on it in
// panel pixels. The panel paints an opaque background of its own, so the
// surface's frequent updates never count as a paint request of the window.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

signals:
    void resized();
    void mousepressed(int x, int y);
    void mousemoved(int x, int y);
    void mousereleased(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
