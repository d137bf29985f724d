#include "ui/placeholder_windows.h"

#include <QLabel>
#include <QVBoxLayout>

TPlaceholderWindow::TPlaceholderWindow(const QString& caption, const QString& note, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(note));
    resize(470, 200);
}
