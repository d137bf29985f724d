// Stand-ins for the Colour Options and Create Video windows until those windows exist.
#pragma once

#include <QWidget>

// A plain, non-modal window with the given caption and a one-line note.
class TPlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    TPlaceholderWindow(const QString& caption, const QString& note, QWidget* parent = nullptr);
};
