#include "editor/sound_player.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace kp {

namespace {
// No recording is two seconds long; a backend that never reports the end must not hang the editor.
constexpr int kLongestWaitMs = 4000;
} // namespace

void SoundPlayer::play(int resourceNumber) {
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    QSoundEffect effect;
    QEventLoop loop;
    bool done = false;
    auto finish = [&] {
        done = true;
        loop.quit();
    };
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Ready)
            effect.play();
        else if (effect.status() == QSoundEffect::Error)
            finish();
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying())
            finish();
    });
    QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
    effect.setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(resourceNumber)));
    // Like the original blocking playback, the window takes no input until the sound has ended.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kp
