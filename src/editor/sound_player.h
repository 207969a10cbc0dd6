#pragma once

namespace kp {

// Plays one of the shipped sounds and returns when it has finished. A sound that cannot be played
// (no audio device, a missing recording) returns at once and is not reported.
class SoundPlayer {
public:
    void play(int resourceNumber);
};

} // namespace kp
