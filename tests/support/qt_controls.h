// Test helpers for the windows: the text of a named control, the screenshot folder.
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

// The text a named line edit, label or button shows; empty (with a warning)
// when the window has no such control.
inline QString controltext(const QWidget& window, const char* name)
{
    if (auto* edit = window.findChild<QLineEdit*>(name))
        return edit->text();
    if (auto* label = window.findChild<QLabel*>(name))
        return label->text();
    if (auto* button = window.findChild<QAbstractButton*>(name))
        return button->text();
    qWarning("no control named %s", name);
    return QString();
}

// Where the screenshot tests write their pictures: $ZORVANE_SCREENSHOT_DIR
// (tools/screenshots sets it to docs/screenshots), else a folder that goes away.
inline QString screenshotfolder()
{
    static QTemporaryDir fallback;
    const QString folder = qEnvironmentVariable("ZORVANE_SCREENSHOT_DIR", fallback.path());
    QDir().mkpath(folder);
    return folder;
}
