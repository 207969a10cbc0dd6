#!/usr/bin/env python3
"""Synthesises the sound button's 23 recordings, resources/sounds/102.wav ... 124.wav.

16-bit PCM, 44100 Hz, mono. Every sound has its own fixed random seed (its number), so the files come out
byte for byte the same on every run. Each is normalised below full scale and faded in and out, so nothing
clips or clicks at the ends.
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "sounds")

RATE = 44100
TAU = 2 * math.pi


def n_samples(seconds):
    return int(round(seconds * RATE))


def tone(seconds, freq, wave_shape="sine", vibrato=(0.0, 0.0)):
    """An oscillator; freq is a number or a function of the time in seconds."""
    out = []
    phase = 0.0
    depth, rate = vibrato
    for i in range(n_samples(seconds)):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        f *= 1 + depth * math.sin(TAU * rate * t)
        phase = (phase + f / RATE) % 1.0
        if wave_shape == "sine":
            out.append(math.sin(TAU * phase))
        elif wave_shape == "square":
            out.append(math.tanh(4 * math.sin(TAU * phase)))
        elif wave_shape == "saw":
            out.append(2 * phase - 1)
        else:
            out.append(1 - 4 * abs(phase - 0.5))
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def lowpass(xs, cutoff):
    """One-pole low-pass; cutoff is a number or a function of the time in seconds."""
    out = []
    y = 0.0
    for i, x in enumerate(xs):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff):
    low = lowpass(xs, cutoff)
    return [x - l for x, l in zip(xs, low)]


def bandpass(xs, centre, q):
    """Two-pole resonator (RBJ band-pass, constant peak gain)."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in xs:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def envelope(xs, attack, decay_rate):
    """A linear attack in seconds, then an exponential decay (per second)."""
    out = []
    a = n_samples(attack)
    for i, x in enumerate(xs):
        t = i / RATE
        g = (i / a) if i < a else math.exp(-decay_rate * (t - attack))
        out.append(x * g)
    return out


def gate(xs, segments):
    """Keeps the signal only inside the (start, end) second ranges, with short ramps at their edges."""
    ramp = n_samples(0.004)
    out = [0.0] * len(xs)
    for start, end in segments:
        s, e = n_samples(start), min(n_samples(end), len(xs))
        for i in range(s, e):
            g = min(1.0, (i - s) / ramp, (e - 1 - i) / ramp)
            out[i] = xs[i] * max(0.0, g)
    return out


def mix(*parts):
    length = max(len(p) for p, _ in parts)
    out = [0.0] * length
    for p, gain in parts:
        for i, x in enumerate(p):
            out[i] += gain * x
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * n_samples(seconds)


def sweep(f0, f1, seconds, curve=1.0):
    return lambda t: f0 + (f1 - f0) * min(1.0, t / seconds) ** curve


def click(rng, seconds=0.006):
    return highpass(envelope(noise(seconds, rng), 0.0005, 900), 1500)


# The sounds, one function each; rng is seeded with the sound's number.

def radio_ack(rng):
    def beep(f):
        return envelope(tone(0.06, f, "square"), 0.003, 20)

    static = lowpass(highpass(noise(0.25, rng), 900), 4000)
    body = concat(silence(0.01), click(rng), silence(0.02), beep(1200), silence(0.03), beep(1600),
                  silence(0.08))
    return mix((body, 0.8), (static, 0.15))


def chirp_up(rng):
    return envelope(tone(0.18, sweep(600, 2200, 0.18, 0.7), "triangle"), 0.01, 8)


def chirp_ack(rng):
    down = tone(0.12, sweep(1800, 900, 0.12), "sine")
    up = tone(0.16, sweep(900, 2000, 0.16, 0.5), "sine")
    return concat(envelope(down, 0.005, 6), silence(0.02), envelope(up, 0.005, 10))


def zap(rng):
    return lowpass(envelope(tone(0.35, sweep(3200, 180, 0.35, 0.4), "saw", (0.04, 55)), 0.002, 7), 7000)


def explosion(rng):
    boom = lowpass(noise(0.8, rng), lambda t: 2500 * math.exp(-5 * t) + 120)
    return envelope(boom, 0.004, 3.5)


def big_explosion(rng):
    crack = highpass(envelope(noise(0.12, rng), 0.001, 30), 1200)
    boom = lowpass(noise(1.6, rng), lambda t: 1800 * math.exp(-3 * t) + 80)
    rumble = lowpass(lowpass(noise(1.6, rng), 90), 90)
    return mix((crack, 0.5), (envelope(boom, 0.01, 2.2), 1.0), (envelope(rumble, 0.05, 1.6), 6.0))


def engine_hum(rng):
    base = tone(1.0, lambda t: 68 + 6 * math.sin(TAU * 3 * t), "saw")
    growl = lowpass(noise(1.0, rng), 300)
    body = lowpass(mix((base, 1.0), (growl, 0.6)), 700)
    wobble = [0.75 + 0.25 * math.sin(TAU * 11 * i / RATE) for i in range(len(body))]
    return [b * w for b, w in zip(body, wobble)]


def alarm(rng):
    hi = tone(1.2, 880, "square")
    lo = tone(1.2, 660, "square")
    out = []
    for i in range(len(hi)):
        out.append(hi[i] if (i // n_samples(0.15)) % 2 == 0 else lo[i])
    return lowpass(gate(out, [(k * 0.15, k * 0.15 + 0.14) for k in range(8)]), 5000)


def squelch(rng):
    return envelope(bandpass(noise(0.15, rng), 2200, 1.2), 0.002, 18)


def blip(rng):
    return envelope(tone(0.1, 1750, "sine"), 0.003, 30)


def triple_chirp(rng):
    parts = []
    for f in (700, 1000, 1400):
        parts += [envelope(tone(0.1, sweep(f, f * 1.6, 0.1), "triangle"), 0.004, 15), silence(0.03)]
    return concat(*parts)


def gun_burst(rng):
    def shot():
        return concat(envelope(lowpass(noise(0.13, rng), 3000), 0.001, 35), silence(0.02))

    return concat(shot(), shot(), shot())


def plasma(rng):
    buzz = tone(0.5, sweep(420, 160, 0.5), "saw", (0.08, 23))
    fizz = bandpass(noise(0.5, rng), 3000, 2)
    return envelope(mix((lowpass(buzz, 2500), 1.0), (fizz, 0.5)), 0.01, 4)


def data_beeps(rng):
    parts = []
    for _ in range(6):
        f = rng.choice([880, 1046, 1318, 1568, 1760])
        parts += [envelope(tone(0.055, f, "square"), 0.002, 10), silence(0.028)]
    return lowpass(concat(*parts), 6000)


def ready_arpeggio(rng):
    parts = []
    for f in (523.25, 659.25, 783.99):
        parts.append(envelope(tone(0.12, f, "triangle"), 0.004, 6))
    parts.append(envelope(tone(0.19, 1046.5, "triangle", (0.01, 7)), 0.004, 5))
    return concat(*parts)


def radio_roger(rng):
    static = lowpass(highpass(noise(0.5, rng), 700), 3500)
    voice = tone(0.34, lambda t: 310 + 60 * math.sin(TAU * 4 * t), "saw")
    voice = bandpass(voice, 1100, 0.8)
    voice = gate(voice, [(0.0, 0.12), (0.16, 0.34)])
    body = concat(silence(0.01), click(rng), silence(0.04), voice, silence(0.05), click(rng))
    return mix((body, 1.0), (static, 0.12))


def warning_buzz(rng):
    buzz = tone(0.58, 110, "square")
    return lowpass(gate(buzz, [(0.0, 0.25), (0.32, 0.58)]), 1800)


def clank(rng):
    partials = [(523, 1.0, 9), (1187, 0.6, 14), (2214, 0.4, 20), (3580, 0.25, 28)]
    parts = [(envelope(tone(0.35, f, "sine"), 0.001, d), g) for f, g, d in partials]
    return mix(*parts, (click(rng, 0.01), 0.6))


def servo(rng):
    whir = tone(0.5, lambda t: 300 + 500 * math.sin(math.pi * t / 0.5), "saw")
    return envelope(lowpass(whir, 1600), 0.03, 1.5)


def ricochet(rng):
    shot = envelope(lowpass(noise(0.08, rng), 5000), 0.001, 40)
    whine = envelope(tone(0.45, sweep(4200, 1400, 0.45, 0.6), "sine"), 0.01, 5)
    return concat(shot, silence(0.02), whine)


def power_up(rng):
    rise = tone(0.58, sweep(200, 1600, 0.58, 1.5), "square", (0.03, 12))
    return envelope(lowpass(rise, 3000), 0.05, 0.8)


def double_click(rng):
    return concat(silence(0.01), click(rng), silence(0.05), click(rng), silence(0.06))


def siren(rng):
    wail = tone(1.4, lambda t: 700 + 350 * math.sin(TAU * 1.4 * t - math.pi / 2), "triangle")
    return lowpass(wail, 4000)


# (number, function, peak level): the levels differ so the set sounds like recordings, not a test tone.
SOUNDS = [
    (102, radio_ack, 0.7), (103, chirp_up, 0.6), (104, chirp_ack, 0.6), (105, zap, 0.55),
    (106, explosion, 0.85), (107, big_explosion, 0.9), (108, engine_hum, 0.6), (109, alarm, 0.5),
    (110, squelch, 0.5), (111, blip, 0.5), (112, triple_chirp, 0.55), (113, gun_burst, 0.85),
    (114, plasma, 0.6), (115, data_beeps, 0.45), (116, ready_arpeggio, 0.55), (117, radio_roger, 0.65),
    (118, warning_buzz, 0.5), (119, clank, 0.7), (120, servo, 0.55), (121, ricochet, 0.7),
    (122, power_up, 0.55), (123, double_click, 0.6), (124, siren, 0.5),
]


def finish(samples, peak):
    """Normalises to the given peak, fades both ends and converts to 16-bit integers."""
    top = max(abs(x) for x in samples) or 1.0
    gain = peak / top
    fade_in, fade_out = n_samples(0.004), n_samples(0.012)
    n = len(samples)
    out = []
    for i, x in enumerate(samples):
        g = gain
        if i < fade_in:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
        if i >= n - fade_out:
            g *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / fade_out)
        out.append(max(-32767, min(32767, int(round(x * g * 32767)))))
    return out


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, make, peak in SOUNDS:
        samples = finish(make(random.Random(number)), peak)
        write_wav(os.path.join(OUT, "%d.wav" % number), samples)


if __name__ == "__main__":
    main()
