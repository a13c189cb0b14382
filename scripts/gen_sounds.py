#!/usr/bin/env python3
"""Writes the game's short sound effects to assets/sounds/ as 16-bit mono WAV files.

Every sound is synthesised here from a fixed seed, so running it again gives the same files.
Usage: scripts/gen_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys

RATE = 22050


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    with open(path, "wb") as f:
        f.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def envelope(i, n, attack=0.005, release=None):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = 1.0 - i / n if release is None else max(0.0, min(1.0, (n - i) / (release * RATE)))
    return a * r


def lowpass(samples, k):
    out, y = [], 0.0
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def tool_gun_shoot(rng):
    n = int(0.25 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = 300 + 1500 * (i / n) ** 0.5  # a rising zap
        phase += 2 * math.pi * f / RATE
        out.append(0.5 * envelope(i, n) * (math.sin(phase) + 0.3 * math.sin(3 * phase)))
    return out


def tool_gun_impact(rng):
    n = int(0.2 * RATE)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.25)
    return [0.8 * noise[i] * (1 - i / n) ** 3 + 0.4 * math.sin(2 * math.pi * 90 * i / RATE) * (1 - i / n) ** 2
            for i in range(n)]


def tool_gun_loop(rng):
    # A hum of whole cycles, so it loops without a click.
    period = RATE // 105  # 210 samples: 105 Hz divides the rate exactly
    n = period * 52
    return [0.25 * (math.sin(2 * math.pi * i / period) + 0.5 * math.sin(4 * math.pi * i / period)
                    + 0.25 * math.sin(6 * math.pi * i / period)) for i in range(n)]


def weapon_switch(rng):
    n = int(0.18 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        click1 = math.exp(-t * 300) * rng.uniform(-1, 1)
        t2 = t - 0.08
        click2 = math.exp(-t2 * 250) * math.sin(2 * math.pi * 1800 * t2) if t2 > 0 else 0.0
        out.append(0.7 * click1 + 0.5 * click2)
    return out


def prop_create(rng):
    n = int(0.3 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 520 if t < 0.08 else 780  # a two-note pop
        phase += 2 * math.pi * f / RATE
        out.append(0.45 * math.sin(phase) * math.exp(-((t % 0.08) if t < 0.08 else (t - 0.08)) * 12) * envelope(i, n, 0.003, 0.05))
    return out


def footstep(rng, tone, length):
    n = int(length * RATE)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.12 + 0.04 * tone)
    return [0.9 * noise[i] * math.exp(-i / RATE * 28) + 0.3 * math.sin(2 * math.pi * (70 + 12 * tone) * i / RATE)
            * math.exp(-i / RATE * 35) for i in range(n)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(20240611)
    sounds = {
        "toolgun_shoot.wav": tool_gun_shoot(rng),
        "toolgun_impact.wav": tool_gun_impact(rng),
        "toolgun_loop.wav": tool_gun_loop(rng),
        "weapon_switch.wav": weapon_switch(rng),
        "prop_create.wav": prop_create(rng),
        "step1.wav": footstep(rng, 0, 0.16),
        "step2.wav": footstep(rng, 1, 0.14),
        "step3.wav": footstep(rng, 2, 0.18),
    }
    for name, samples in sounds.items():
        write_wav(os.path.join(out_dir, name), samples)
        print(f"{name}: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
