#pragma once

// A private X server (Xvfb) for driving the real editor window from a test, with xdotool for the
// pointer and xwd for screenshots.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace kptest {

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool running() const { return m_display >= 0; }
    QString display() const { return QStringLiteral(":%1").arg(m_display); }

    // Starts a program on this display; it is killed when the session ends. Every program started
    // here shares data and settings folders of this session's own (XDG_DATA_HOME, XDG_CONFIG_HOME).
    // It runs in the C.UTF-8 locale (no LANGUAGE, LC_ALL or LC_MESSAGES), so the editor shows its
    // original texts, unless environment ("NAME=VALUE" entries) says otherwise.
    pid_t launch(const QString& program, const QStringList& arguments, const QStringList& environment = {});
    // Kills a program started here at once (SIGKILL), as a crash would end it.
    void killNow(pid_t child);
    QString dataHome() const { return m_home.filePath(QStringLiteral("data")); }
    QString configHome() const { return m_home.filePath(QStringLiteral("config")); }
    // Runs a command on this display to its end and returns what it printed.
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) const;
    // The whole screen.
    QImage screenshot() const;

private:
    int m_display = -1;
    pid_t m_server = -1;
    QList<pid_t> m_children;
    QTemporaryDir m_home;
};

} // namespace kptest
