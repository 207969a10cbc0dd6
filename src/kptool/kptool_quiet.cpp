// The picture commands say what went wrong in kptool's one line on stderr. The decoders they use would
// print their own warnings before it: Qt's through its message handler, and libpng's errors straight to
// the process's stderr. So, as soon as this module is loaded, Qt's messages are dropped, the process's
// stderr goes to /dev/null, and kptool's own stream (std::cerr) writes to where stderr was.

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <streambuf>
#include <unistd.h>

namespace {

// A stream buffer that writes each piece straight to a descriptor (std::cerr flushes after every output).
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : m_fd(fd) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n) {
            const ssize_t wrote = ::write(m_fd, s + done, std::size_t(n - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                break;
            done += wrote;
        }
        return done;
    }

private:
    int m_fd;
};

void keepQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::cerr << "kptool: " << message.toLocal8Bit().constData() << '\n';
}

struct Quiet {
    Quiet() {
        qInstallMessageHandler(keepQuiet);
        const int stderrCopy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (stderrCopy >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0) {
            static DescriptorBuffer toStderr(stderrCopy);
            std::cerr.rdbuf(&toStderr);
        } else if (stderrCopy >= 0) {
            ::close(stderrCopy);
        }
        if (null >= 0)
            ::close(null);
    }
};

const Quiet quiet;

} // namespace
