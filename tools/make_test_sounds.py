#!/usr/bin/env python3
"""Writes the small Ogg Vorbis files the sound tests play into tests/fixtures/sound/.

Needs oggenc (Debian package vorbis-tools, installed by tools/bootstrap). The outputs are committed;
run this again only to change them. Serial numbers are fixed so a re-run gives the same files.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "sound")


def tone(seconds, freq, channels=1, amp=0.4):
    frames = int(RATE * seconds)
    data = bytearray()
    for i in range(frames):
        # Short linear ramps at both ends keep the loop free of clicks.
        edge = min(1.0, i / 200.0, (frames - 1 - i) / 200.0)
        v = int(32767 * amp * edge * math.sin(2 * math.pi * freq * i / RATE))
        data += struct.pack("<h", v) * channels
    return bytes(data)


def encode(name, pcm, channels, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm)
        out = os.path.join(OUT, name)
        subprocess.run(["oggenc", "-Q", "-q", "-1", "-s", str(serial), "--discard-comments", "-o", out, wav],
                       check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    encode("tone.ogg", tone(0.15, 880), 1, 1)            # a short one-shot
    encode("loop2s.ogg", tone(2.0, 440), 1, 2)           # a 2-second loop
    encode("stereo.ogg", tone(0.3, 660, channels=2), 2, 3)
    encode("long8s.ogg", tone(8.0, 330), 1, 4)           # several audio pages, for cut files
    # Starts like an Ogg page but is not a Vorbis stream.
    with open(os.path.join(OUT, "corrupt.ogg"), "wb") as f:
        f.write(b"OggS" + bytes(range(60)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
