/*
 * Forks an X server and talks to it through child processes, with the display number read at
 * construction as the state they share. Long-running programs are forked by hand and their pids
 * kept until they are killed and reaped, while short commands and screenshots go through QProcess
 * and are waited for. Screen pixels arrive as an xwd dump on standard output and become a QImage
 * here. If the server did not start, the display number stays -1, so running() has to be checked
 * before anything else.
 */
#include "x_session.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kptest {

namespace {

// xwd's dump: a header of big-endian 32-bit fields, the window name, a colour map, then the pixels.
QImage readXwd(const QByteArray& data) {
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + 4 * i;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    };
    // The fixed header is 25 fields of 4 bytes. field() checks no bounds, so nothing may be read
    // before this test.
    if (data.size() < 100)
        return {};
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const quint32 redMask = field(14), greenMask = field(15), blueMask = field(16);
    // Packed three-byte pixels come with lines as long as four-byte ones would need.
    const quint32 step = bitsPerPixel / 8;
    if ((step != 3 && step != 4) || step * width > bytesPerLine || redMask != 0xFF0000 ||
        greenMask != 0xFF00 || blueMask != 0xFF)
        return {};
    // The header size includes the window name, and each colour map entry takes 12 bytes.
    const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
    if (data.size() < start + qsizetype(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(data.constData()) + start + y * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const unsigned char* p = row + step * x;
            // Byte order 0 means least significant byte first, so blue leads. Otherwise blue is
            // the last byte of the pixel, and counting back from step suits both sizes: red is
            // p[1] of four bytes but p[0] of three.
            const quint32 v =
                byteOrder == 0
                    ? (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16)
                    : (quint32(p[step - 1]) | quint32(p[step - 2]) << 8 | quint32(p[step - 3]) << 16);
            out[x] = 0xFF000000u | v;
        }
    }
    return image;
}

} // namespace

XSession::XSession() {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    m_server = ::fork();
    if (m_server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes the number and the newline separately; closing the pipe before the newline
    // has come would kill it.
    std::string number;
    char c = 0;
    // The read blocks until the server reports its number. With the parent's write end closed, a
    // server that dies gives end of file instead of a hang; c is then no newline and m_display
    // stays -1.
    while (m_server > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (c == '\n' && !number.empty())
        m_display = std::atoi(number.c_str());
}

// Programs go before the server they draw on, and m_home is destroyed only after this body, when
// they no longer use its folders.
XSession::~XSession() {
    for (pid_t child : m_children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    // A failed fork leaves -1 here, and kill(-1) would signal every process the user may signal.
    if (m_server > 0) {
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }
}

pid_t XSession::launch(const QString& program, const QStringList& arguments, const QStringList& environment) {
    std::vector<std::pair<std::string, std::string>> variables;
    // Splits at the first "=" only: "A=b=c" gives "A" and "b=c".
    for (const QString& entry : environment)
        variables.emplace_back(entry.section(u'=', 0, 0).toStdString(), entry.section(u'=', 1).toStdString());
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("DISPLAY", display().toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_DATA_HOME", dataHome().toLocal8Bit().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", configHome().toLocal8Bit().constData(), 1);
        ::setenv("LANG", "C.UTF-8", 1);
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            ::unsetenv(name);
        // Applied last, so the caller's entries win over the defaults above.
        for (const auto& [name, value] : variables)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> args{program.toStdString()};
        for (const QString& a : arguments)
            args.push_back(a.toStdString());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must be complete first; growing it
        // could move them.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (child > 0)
        m_children.push_back(child);
    // A positive pid proves only the fork: if execv fails, the child exits with 127. execv does
    // not search PATH, so program must be a path.
    return child;
}

void XSession::killNow(pid_t child) {
    // Forgetting the pid keeps the destructor from signalling it again after it was reaped and
    // perhaps reused.
    if (!m_children.removeOne(child))
        return;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

QString XSession::run(const QString& program, const QStringList& arguments, int* exitCode) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Does not go through run(), whose conversion to text would spoil the binary dump. The image is
// null if the dump is short or in a pixel layout readXwd does not take.
QImage XSession::screenshot() const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    process.waitForFinished(10000);
    return readXwd(process.readAllStandardOutput());
}

} // namespace kptest
