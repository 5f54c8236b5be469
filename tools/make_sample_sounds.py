#!/usr/bin/env python3
"""Synthesises the sounds of the sample game into data/sample/Data/Sounds/ (Ogg Vorbis).

    python3 tools/make_sample_sounds.py

Needs oggenc (Debian package vorbis-tools, installed by tools/bootstrap). Every sound is made of
tones, chords and filtered noise from a fixed-seed generator, and every Ogg stream gets a fixed
serial number, so a re-run gives the same files. The outputs are committed; the sound lists
DataLoc/Sounds/Sounds.xml and DataLoc/SoundsKV/Sounds.xml name them. The rooms' sounds (music,
ambient loops, the variants of random-sound groups) are played by the rooms' start actions; the main
story's music and rain by its episode start and the rooms' global ambient volumes.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sample", "Data",
                                    "Sounds"))


class Noise:
    """A 31-bit linear congruential generator: the same noise on every machine."""

    def __init__(self, seed):
        self.s = seed & 0x7FFFFFFF

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 1073741823.5 - 1.0


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def envelope(n, attack, release):
    """Linear attack and release in samples, flat between."""
    out = []
    for i in range(n):
        a = min(1.0, i / attack) if attack else 1.0
        r = min(1.0, (n - 1 - i) / release) if release else 1.0
        out.append(min(a, r))
    return out


def tone(seconds, freqs, amp=0.3, attack=0.005, release=0.05, decay=0.0, harmonics=(1.0,)):
    """A chord of sines (with optional harmonics), an exponential decay per second and soft ends."""
    n = int(RATE * seconds)
    env = envelope(n, int(RATE * attack), int(RATE * release))
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for f in freqs:
            for k, h in enumerate(harmonics, 1):
                v += h * math.sin(2 * math.pi * f * k * t)
        v /= len(freqs) * sum(harmonics)
        out.append(amp * env[i] * v * math.exp(-decay * t))
    return out


def glide(seconds, f0, f1, amp=0.3):
    """A sine sweeping from f0 to f1."""
    n = int(RATE * seconds)
    env = envelope(n, int(RATE * 0.01), int(RATE * 0.08))
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        out.append(amp * env[i] * math.sin(phase))
    return out


def noise(seconds, seed, amp=0.3, smooth=0.1, wobble=0.0, wobble_hz=0.3, loop=False):
    """Low-passed noise (one-pole, smooth 0..1: more is darker), slowly swelling with wobble."""
    n = int(RATE * seconds)
    g = Noise(seed)
    out, y = [], 0.0
    for i in range(n):
        y += (g.next() - y) * smooth
        swell = 1.0 - wobble * (0.5 + 0.5 * math.cos(2 * math.pi * wobble_hz * i / RATE))
        out.append(y * swell)
    peak = max(abs(v) for v in out) or 1.0
    out = [amp * v / peak for v in out]
    if loop:
        # Cross-fade the end into the start so the loop has no seam.
        k = int(RATE * 0.25)
        for i in range(k):
            a = i / k
            out[i] = out[i] * a + out[n - k + i] * (1 - a)
        out = out[:n - k]
    else:
        env = envelope(len(out), int(RATE * 0.02), int(RATE * 0.1))
        out = [v * e for v, e in zip(out, env)]
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts):
    out = []
    for p in parts:
        out += p
    return out


def at(offset, part):
    return silence(offset) + part


def chain_clinks(seconds, seed):
    g = Noise(seed)
    parts = [silence(seconds)]
    t = 0.2
    while t < seconds - 0.5:
        f = 1800 + 600 * g.next()
        parts.append(at(t, tone(0.25, [f, f * 1.51], amp=0.12, release=0.2, decay=14.0, harmonics=(1.0, 0.4))))
        t += 0.9 + 0.7 * abs(g.next())
    return mix(*parts)


def music_loop():
    """Eight bars of a slow arpeggio in A minor, a loop of 9.6 s."""
    beat = 0.3
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66), (164.81, 207.65, 246.94)]
    parts = [silence(beat * 32)]
    for bar in range(8):
        chord = chords[bar % 4]
        for step in range(4):
            f = chord[step % 3] * (2 if step == 3 else 1)
            parts.append(at((bar * 4 + step) * beat, tone(beat * 1.8, [f], amp=0.16, release=0.3, decay=2.0,
                                                            harmonics=(1.0, 0.3, 0.1))))
        parts.append(at(bar * 4 * beat, tone(beat * 4, [chord[0] / 2], amp=0.12, attack=0.05, release=0.3)))
    out = mix(*parts)
    return out[:int(RATE * beat * 32)]


def room_music(chords, beat, bars):
    """A slow arpeggio over a bass note per bar, cut to a seamless loop of bars x 4 beats."""
    parts = [silence(beat * 4 * bars)]
    for bar in range(bars):
        chord = chords[bar % len(chords)]
        for step in range(4):
            f = chord[step % 3] * (2 if step == 3 else 1)
            parts.append(at((bar * 4 + step) * beat, tone(beat * 1.6, [f], amp=0.14, release=0.3, decay=2.5,
                                                            harmonics=(1.0, 0.25))))
        parts.append(at(bar * 4 * beat, tone(beat * 4, [chord[0] / 2], amp=0.1, attack=0.08, release=0.3)))
    return mix(*parts)[:int(RATE * beat * 4 * bars)]


def crackle(seconds, seed):
    """A low fire rumble with sparse bright pops, looped."""
    g = Noise(seed)
    parts = [noise(seconds, seed, 0.08, smooth=0.04, wobble=0.4, wobble_hz=0.5, loop=True)]
    t = 0.1
    while t < seconds - 0.6:
        parts.append(at(t, noise(0.03, seed + int(t * 100), 0.15, smooth=0.9)))
        t += 0.15 + 0.5 * abs(g.next())
    return mix(*parts)[:len(parts[0])]


# The rooms' music, ambient loops and the variants of their random-sound groups. Their stream serials
# follow on from the menu sounds', so adding a room sound leaves every earlier file as it was.
def room_sounds():
    return {
        "M_Back_1": ("Music/M_Back_1.ogg",
                     room_music([(146.83, 174.61, 220.0), (116.54, 146.83, 174.61), (130.81, 164.81, 196.0),
                                 (110.0, 138.59, 164.81)], 0.35, 4)),
        "M_Back_2": ("Music/M_Back_2.ogg",
                     room_music([(196.0, 246.94, 293.66), (164.81, 196.0, 246.94), (130.81, 164.81, 196.0),
                                 (146.83, 185.0, 220.0)], 0.3, 4)),
        "AS_Back_1_fire": ("Ambient/AS_Back_1_fire.ogg", crackle(5.25, 31)),
        "AS_Back_2_wind": ("Ambient/AS_Back_2_wind.ogg", noise(5.25, 32, 0.2, smooth=0.02, wobble=0.8,
                                                               wobble_hz=0.2, loop=True)),
        "AS_Back_1_creak_01": ("Ambient/AS_Back_1_creak_01.ogg", glide(0.5, 180, 140, 0.15)),
        "AS_Back_1_creak_02": ("Ambient/AS_Back_1_creak_02.ogg", glide(0.4, 150, 190, 0.15)),
        "AS_Back_1_creak_03": ("Ambient/AS_Back_1_creak_03.ogg", glide(0.6, 210, 160, 0.12)),
        "AS_Back_2_drip_01": ("Ambient/AS_Back_2_drip_01.ogg", tone(0.3, [1567.98], 0.15, decay=14.0)),
        "AS_Back_2_drip_02": ("Ambient/AS_Back_2_drip_02.ogg", tone(0.3, [1396.91], 0.15, decay=14.0)),
        "AS_Back_2_drip_03": ("Ambient/AS_Back_2_drip_03.ogg", tone(0.3, [1760.0], 0.15, decay=14.0)),
    }


# The main story's own sounds: its music (a soft pad that ends, so the episode brings it back after a
# silence) and the rain every room hears at its own volume. Serials after the rooms'.
def episode_sounds():
    return {
        "M_Ep_Main": ("Music/M_Ep_Main.ogg", tone(8.0, [110.0, 164.81, 220.0, 277.18], amp=0.1, attack=2.0,
                                                  release=3.0, harmonics=(1.0, 0.4))),
        "AS_Ep_Main_rain": ("Ambient/AS_Ep_Main_rain.ogg", noise(5.25, 41, 0.15, smooth=0.5, wobble=0.2,
                                                                 wobble_hz=0.4, loop=True)),
    }


def voice(seconds, seed, pitch):
    """A murmur of syllables like a voice heard through a wall: short glides with a few harmonics, a
    pitch that wanders round pitch, small gaps between them."""
    rng = Noise(seed)
    parts, t = [silence(seconds)], 0.05
    while t < seconds - 0.3:
        length = 0.12 + 0.1 * (rng.next() + 1.0)
        f0 = pitch * (1.0 + 0.15 * rng.next())
        f1 = f0 * (1.0 + 0.12 * rng.next())
        n = int(RATE * length)
        env = envelope(n, int(RATE * 0.02), int(RATE * 0.05))
        syllable, phase = [], 0.0
        for i in range(n):
            phase += 2 * math.pi * (f0 + (f1 - f0) * i / n) / RATE
            v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)
            syllable.append(0.18 * env[i] * v / 1.75)
        parts.append(at(t, syllable))
        t += length + 0.03 + 0.06 * (rng.next() + 1.0)
    return mix(*parts)


# The voice lines of the character dialog in Back_2 and the knock its script plays at its time.
# Serials after the episode's.
def dialog_sounds():
    return {
        "D_B2_line_01": ("Dialog/D_B2_line_01.ogg", voice(2.2, 51, 180.0)),
        "D_B2_line_02": ("Dialog/D_B2_line_02.ogg", voice(2.3, 52, 150.0)),
        "D_B2_knock": ("Dialog/D_B2_knock.ogg",
                       seq(*[mix(noise(0.09, 53 + i, 0.5, smooth=0.2), tone(0.09, [90.0], 0.4, decay=30.0))
                             + silence(0.16) for i in range(3)])),
    }


# The puzzles' one-shot sounds (serials after the dialog's): the combination lock's key down and up
# and its wrong-code buzz.
def puzzle_sounds():
    return {
        "55_Nazhimaem_knopku": ("Puzzles/55_Nazhimaem_knopku.ogg", tone(0.08, [660.0], 0.25, decay=30.0)),
        "55_Otpuskaem_knopku": ("Puzzles/55_Otpuskaem_knopku.ogg", tone(0.06, [880.0], 0.15, decay=40.0)),
        "55_Nabrana_kombinatciya_0": ("Puzzles/55_Nabrana_kombinatciya_0.ogg",
                                      tone(0.5, [110.0, 116.54], 0.25, decay=3.0, harmonics=(1.0, 0.5, 0.3))),
    }


# The note sliders' sounds (Back_2_MG; serials after every other group): each string at each of its five
# levels (level 1 the highest note), a coin let go, a locked coin tried, the win.
def note_slider_sounds():
    sounds = {
        "02_Otpuskaem_notu": ("Puzzles/02_Otpuskaem_notu.ogg", tone(0.08, [520.0], 0.2, decay=30.0)),
        "02_Pytaemsya_vzyat": ("Puzzles/02_Pytaemsya_vzyat.ogg", tone(0.15, [150.0], 0.25, decay=15.0)),
        "02_Mini-igra_proidena": ("Puzzles/02_Mini-igra_proidena.ogg",
                                  seq(tone(0.15, [523.25], 0.2), tone(0.15, [659.25], 0.2), tone(0.4, [783.99], 0.2,
                                                                                                 decay=4.0))),
    }
    for n in range(1, 7):
        for k in range(1, 6):
            f = 196.0 * 2 ** (((n - 1) * 2 + (5 - k) * 3) / 12.0)
            sounds["02_Igraet_struna%d_%d" % (n, k)] = ("Puzzles/02_Igraet_struna%d_%d.ogg" % (n, k),
                                                        tone(0.5, [f], 0.25, decay=6.0, harmonics=(1.0, 0.4, 0.2)))
    return sounds


# The chip path's sounds (Back_10_MG; serials after the note sliders'): a chip clicked, the path put out.
def chip_path_sounds():
    return {
        "10_Klikaem_po_fishke": ("Puzzles/10_Klikaem_po_fishke.ogg", tone(0.1, [740.0], 0.22, decay=25.0)),
        "10_Snimaetsya_podsvetka": ("Puzzles/10_Snimaetsya_podsvetka.ogg", glide(0.4, 600, 200, 0.2)),
    }


# The magnet's sound (Back_14_MG; serial after the chip path's): the nail caught.
def magnet_sounds():
    return {
        "14_K_magnitu_chto-to_prikleilos": ("Puzzles/14_K_magnitu_chto-to_prikleilos.ogg",
                                            seq(tone(0.05, [300.0], 0.25, decay=40.0), glide(0.25, 400, 900, 0.2))),
    }


# The torn parchment's sounds (Back_12_MG17; serials after the magnet's): a piece taken, put down.
def parchment_sounds():
    return {
        "12_Berem_kusochek": ("Puzzles/12_Berem_kusochek.ogg", noise(0.15, 41, 0.2, smooth=0.5)),
        "12_Kladem_kusochek": ("Puzzles/12_Kladem_kusochek.ogg", noise(0.12, 42, 0.25, smooth=0.2)),
    }


# The lifts of Back_7: the cab's machinery going up, going down, and the cab breaking loose.
def lift_sounds():
    return {
        "07_Lift_podnimaetsya": ("Puzzles/07_Lift_podnimaetsya.ogg",
                                 mix(noise(2.0, 71, 0.2, smooth=0.1, wobble=0.3, wobble_hz=6.0),
                                     glide(2.0, 90, 140, 0.15))),
        "07_Lift_opuskaetsya": ("Puzzles/07_Lift_opuskaetsya.ogg",
                                mix(noise(2.0, 72, 0.2, smooth=0.1, wobble=0.3, wobble_hz=6.0),
                                    glide(2.0, 140, 90, 0.15))),
        "07_Lift_lomaetsya": ("Puzzles/07_Lift_lomaetsya.ogg",
                              mix(noise(2.0, 73, 0.4, smooth=0.02, wobble=0.8, wobble_hz=3.0),
                                  tone(2.0, [55.0], 0.25, decay=1.0))),
    }


# The cross lock of Back_27_MG1: a cross turned a quarter (serials after the parchment's).
def cross_lock_sounds():
    return {
        "27_Prokruchivaem_krest": ("Puzzles/27_Prokruchivaem_krest.ogg",
                                   mix(noise(0.45, 43, 0.18, smooth=0.25), glide(0.45, 260, 340, 0.12))),
    }


# The animal figures of Back_50_MG1: a figure sliding, a figure lit up at home (after the cross lock's).
def animal_figure_sounds():
    return {
        "50_Peremeschaetsya_figurka": ("Puzzles/50_Peremeschaetsya_figurka.ogg", noise(0.3, 44, 0.16, smooth=0.4)),
        "50_Figurka_podsvetilas": ("Puzzles/50_Figurka_podsvetilas.ogg",
                                   tone(0.5, [659.25, 987.77], 0.18, attack=0.02, decay=5.0)),
    }


# The bookshelf of Back_28_MG1: a book lit, two books trading places, a book locked on its own place.
def bookshelf_sounds():
    return {
        "28_Klikaem_po_knizhke": ("Puzzles/28_Klikaem_po_knizhke.ogg", tone(0.08, [660.0], 0.25, decay=30.0)),
        "28_Knizhki_menyayutsya_mestami": ("Puzzles/28_Knizhki_menyayutsya_mestami.ogg",
                                           mix(noise(0.7, 81, 0.18, smooth=0.3), glide(0.7, 240, 360, 0.12))),
        "28_Knigi_zafiksirovalis": ("Puzzles/28_Knigi_zafiksirovalis.ogg", tone(0.15, [392.0, 587.3], 0.2,
                                                                                decay=14.0)),
    }


# The pattern strips of Back_35_MG1: a button pressed and let go.
def strip_sounds():
    return {
        "35_Nazhimaem_na_knopku_2": ("Puzzles/35_Nazhimaem_na_knopku_2.ogg", tone(0.06, [520.0], 0.25, decay=40.0)),
        "35_Otpuskaem_knopku_2": ("Puzzles/35_Otpuskaem_knopku_2.ogg",
                                  mix(tone(0.08, [780.0], 0.2, decay=30.0), noise(0.5, 82, 0.12, smooth=0.4))),
    }


# The carved columns of Back_25: a section of each column turning (lower for the left columns).
def column_sounds():
    return {
        "25_Povorachivaem_%s" % side: ("Puzzles/25_Povorachivaem_%s.ogg" % side,
                                       mix(noise(0.35, 83 + k, 0.18, smooth=0.25), glide(0.35, f, f * 0.8, 0.1)))
        for k, (side, f) in enumerate((("L1", 180.0), ("L2", 220.0), ("R1", 260.0), ("R2", 300.0)))
    }


def sliders_debris_sounds():
    """The stacked sliders of Back_26_MG (a plane taken and let go, the stack against a stop, a ruby
    lighting) and the debris pile of Back_48_1 (five variants of a flicked piece)."""
    sounds = {
        "26_Beremsya_za_samoletik": ("Puzzles/26_Beremsya_za_samoletik.ogg", tone(0.08, [660.0], 0.22, decay=30.0)),
        "26_Otpuskaem_samoletik": ("Puzzles/26_Otpuskaem_samoletik.ogg", tone(0.08, [440.0], 0.2, decay=30.0)),
        "26_Camoletiki_uperlis": ("Puzzles/26_Camoletiki_uperlis.ogg",
                                  tone(0.6, [1174.66, 1567.98], 0.2, decay=6.0, harmonics=(1.0, 0.5, 0.25))),
        "26_Zagorelsya_kristall": ("Puzzles/26_Zagorelsya_kristall.ogg",
                                   tone(0.5, [1318.5, 1975.5], 0.16, attack=0.03, decay=5.0)),
    }
    for k in range(1, 6):
        sounds["48_Otodvigaem_predmety_%d" % k] = ("Puzzles/48_Otodvigaem_predmety_%d.ogg" % k,
                                                   noise(0.2 + 0.04 * k, 80 + k, 0.22, smooth=0.15 + 0.05 * k))
    return sounds


# The segment path's sounds (Back_17_MG; serials after the parchment's): the first button, a segment
# drawn, a move refused, the reset.
def segment_path_sounds():
    return {
        "17_Klikaem_po_pervoi_fishke": ("Puzzles/17_Klikaem_po_pervoi_fishke.ogg",
                                        tone(0.12, [659.25], 0.25, decay=20.0)),
        "17_Proidena_novaya_poloska": ("Puzzles/17_Proidena_novaya_poloska.ogg", glide(0.2, 500, 800, 0.2)),
        "17_Tuda_nelzya_proiti": ("Puzzles/17_Tuda_nelzya_proiti.ogg", tone(0.25, [150.0], 0.25, decay=8.0,
                                                                            harmonics=(1.0, 0.6))),
        "17_Klikaem_po_knopke_sbrosa": ("Puzzles/17_Klikaem_po_knopke_sbrosa.ogg", noise(0.3, 43, 0.2, smooth=0.4)),
    }


# The ball track's sound (Back_9_MG; serial after the segment path's): a ball let go.
def ball_track_sounds():
    return {
        "09_Otpuskaem_shar": ("Puzzles/09_Otpuskaem_shar.ogg", mix(noise(0.35, 44, 0.15, smooth=0.3),
                                                                    tone(0.35, [196.0], 0.2, decay=9.0))),
    }


# The symbol rings of Back_55_MG7: a button pressed and let go.
def symbol_ring_sounds():
    return {
        "55_Nazhimaem_na_knopku": ("Puzzles/55_Nazhimaem_na_knopku.ogg", tone(0.08, [660.0], 0.25, decay=30.0)),
        "55_Otpuskaem_nazhatuyu_knopku": ("Puzzles/55_Otpuskaem_nazhatuyu_knopku.ogg",
                                          tone(0.1, [440.0], 0.2, decay=25.0, harmonics=(1.0, 0.3))),
    }


# The ring picture of Back_36_MG: a part picked, two parts trading places, parts locking in place.
def ring_picture_sounds():
    return {
        "36_Klikaem_po_chasti": ("Puzzles/36_Klikaem_po_chasti.ogg", tone(0.07, [880.0], 0.25, decay=35.0)),
        "36_Chasti_menyayutsya_mestami": ("Puzzles/36_Chasti_menyayutsya_mestami.ogg",
                                          mix(noise(0.45, 75, 0.18, smooth=0.4), glide(0.45, 260, 390, 0.12))),
        "36_Chasti_zafiksirovalis": ("Puzzles/36_Chasti_zafiksirovalis.ogg", tone(0.14, [587.3, 880.0], 0.2,
                                                                                  decay=16.0)),
    }


# The mirrors' sound (Back_26_MG2; serial after the torn parchment's): a mirror turned.
def mirror_sounds():
    return {
        "26_Povorachivaem_zerkalo": ("Puzzles/26_Povorachivaem_zerkalo.ogg",
                                     seq(noise(0.08, 43, 0.2, smooth=0.3), tone(0.12, [1320.0], 0.12, decay=20.0))),
    }



# The close-ups over the hall (serials after the parchment's): the snake figures clicked, crawling and
# stopping (Back_35_reg_1), a vertebra clicked (Back_37_reg_1), the chip row's two buttons pressed
# and let go (Back_35_reg_2).
def ring_spine_chip_sounds():
    return {
        "35_Klikaem_po_figurke": ("Puzzles/35_Klikaem_po_figurke.ogg", tone(0.1, [600.0], 0.25, decay=25.0)),
        "35_Figurka_peremeschaetsya": ("Puzzles/35_Figurka_peremeschaetsya.ogg",
                                       noise(1.0, 81, 0.18, smooth=0.15, wobble=0.5, wobble_hz=6.0)),
        "35_Figurka_stop": ("Puzzles/35_Figurka_stop.ogg", tone(0.2, [180.0], 0.3, decay=15.0,
                                                                harmonics=(1.0, 0.5, 0.25))),
        "37_Klikaem_po_chasti_hrebta": ("Puzzles/37_Klikaem_po_chasti_hrebta.ogg",
                                        seq(noise(0.05, 82, 0.25, smooth=0.3), tone(0.15, [240.0], 0.25, decay=18.0))),
        "35_Nazhimaem_na_knopku_1": ("Puzzles/35_Nazhimaem_na_knopku_1.ogg", tone(0.1, [440.0], 0.25, decay=25.0)),
        "35_Otpuskaem_knopku_1": ("Puzzles/35_Otpuskaem_knopku_1.ogg", tone(0.1, [660.0], 0.2, decay=25.0)),
        # "35_Nazhimaem_na_knopku_2" and "35_Otpuskaem_knopku_2" are the pattern strips' (strip_sounds).
    }


# The ponds of Back_32_MG1 and Back_33_MG1: five splashes of things pushed aside, a coin taken, a coin
# dropped back into the water, a coin set into its place.
def pond_sounds():
    table = {
        "32_Berem_monetu": ("Puzzles/32_Berem_monetu.ogg", tone(0.12, [1318.5], 0.2, decay=20.0,
                                                                harmonics=(1.0, 0.5, 0.3))),
        "32_Moneta_padaet": ("Puzzles/32_Moneta_padaet.ogg",
                             mix(noise(0.25, 71, 0.2, smooth=0.3), glide(0.25, 900, 300, 0.15))),
        "32_Vstavlyaem_monetu": ("Puzzles/32_Vstavlyaem_monetu.ogg",
                                 seq(tone(0.06, [880.0], 0.2), tone(0.2, [1174.7], 0.22, decay=10.0))),
    }
    for i in range(1, 6):
        table["32_Otodvigaem_musor_%d" % i] = ("Puzzles/32_Otodvigaem_musor_%d.ogg" % i,
                                              noise(0.2 + 0.04 * i, 71 + i, 0.2, smooth=0.15 + 0.05 * i))
    return table


# The scene objects' sounds (serials after the puzzles'): the thunder of the lightning in Back_2's
# window and the crackle of its arcs.
def effect_sounds():
    return {
        "AS_Back_2_thunder_01": ("Ambient/AS_Back_2_thunder_01.ogg",
                                 mix(noise(2.5, 61, 0.35, smooth=0.03, wobble=0.6, wobble_hz=1.5),
                                     tone(2.5, [45.0], 0.2, decay=1.5))),
        "AS_Back_2_thunder_02": ("Ambient/AS_Back_2_thunder_02.ogg",
                                 mix(at(0.2, noise(2.0, 62, 0.3, smooth=0.02, wobble=0.8, wobble_hz=2.0)),
                                     tone(2.2, [38.0], 0.2, decay=1.2))),
        "AS_Back_2_zap": ("Ambient/AS_Back_2_zap.ogg", noise(0.12, 63, 0.25, smooth=0.9)),
    }


# The hall's puzzle levels' one-shot sounds (serials after the combination lock's): the ropes of
# Back_5 going down, staying down and rising, the stones of Back_08_MG turning red or green, and the
# difference found or the wrong click of Back_39_MG.
def hall_puzzle_sounds():
    return {
        "05_Tyanem_verevku_vniz": ("Puzzles/05_Tyanem_verevku_vniz.ogg", glide(0.28, 320, 180, 0.25)),
        "05_Verevka_ostalas": ("Puzzles/05_Verevka_ostalas.ogg", tone(0.12, [196.0], 0.3, decay=20.0,
                                                                        harmonics=(1.0, 0.5))),
        "05_Verevki_podnyalis": ("Puzzles/05_Verevki_podnyalis.ogg", glide(0.3, 180, 360, 0.22)),
        "08_Knopka_krasnaya": ("Puzzles/08_Knopka_krasnaya.ogg", tone(0.12, [220.0], 0.3, decay=18.0,
                                                                        harmonics=(1.0, 0.4))),
        "08_Knopka_zelenaya": ("Puzzles/08_Knopka_zelenaya.ogg", tone(0.12, [330.0], 0.3, decay=18.0,
                                                                        harmonics=(1.0, 0.4))),
        "39_Otmecheny_elementy": ("Puzzles/39_Otmecheny_elementy.ogg",
                                  seq(tone(0.08, [784.0], 0.2), tone(0.2, [1046.5], 0.2, decay=8.0))),
        "39_Nepravilnyi_klik": ("Puzzles/39_Nepravilnyi_klik.ogg", tone(0.25, [140.0], 0.25, decay=6.0,
                                                                         harmonics=(1.0, 0.6, 0.3))),
    }


# The press-code locks: the button panel's press and reset, and the piano's seven keys (serials after
# the other puzzles', so theirs stay as they are).
def press_lock_sounds():
    keys = [261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88]
    table = {
        "30_Nazhimaem_na_knopku": ("Puzzles/30_Nazhimaem_na_knopku.ogg", tone(0.1, [520.0], 0.25, decay=25.0)),
        "30_Knopki_sbrosilis": ("Puzzles/30_Knopki_sbrosilis.ogg", glide(0.3, 700, 300, 0.22)),
    }
    for i, f in enumerate(keys, 1):
        table["45_Nazhimaem_klavishu_%d" % i] = ("Puzzles/45_Nazhimaem_klavishu_%d.ogg" % i,
                                                 tone(0.5, [f], 0.25, decay=5.0, harmonics=(1.0, 0.4, 0.2)))
    return table


# The grape buttons: a soft knock in and a higher one out (serials after the press-code locks').
def grape_sounds():
    return {
        "42_Nazhimaem_na_vinograd_1": ("Puzzles/42_Nazhimaem_na_vinograd_1.ogg",
                                       tone(0.12, [330.0], 0.3, decay=20.0)),
        "42_Nazhimaem_na_vinograd_0": ("Puzzles/42_Nazhimaem_na_vinograd_0.ogg",
                                       tone(0.1, [495.0], 0.25, decay=25.0)),
    }


# The wire joining puzzle: a short scrape of two wires twisted together (serials after the grapes').
def wire_sounds():
    return {
        "47_Provoda_skruchivayutsya": ("Puzzles/47_Provoda_skruchivayutsya.ogg",
                                       noise(0.35, 47, 0.22, smooth=0.2, wobble=0.5, wobble_hz=12.0)),
    }


# The balance scales' sounds (serials after the other puzzles', so theirs stay): a weight out of /
# into its pan (metal), a stone out of / into its pan.
def scales_sounds():
    return {
        "41_Klikaem_po_girke_0": ("Puzzles/41_Klikaem_po_girke_0.ogg", tone(0.15, [1046.5], 0.2, decay=18.0)),
        "41_Klikaem_po_girke_1": ("Puzzles/41_Klikaem_po_girke_1.ogg", tone(0.2, [784.0], 0.25, decay=14.0)),
        "41_Klikaem_po_mineralu_0": ("Puzzles/41_Klikaem_po_mineralu_0.ogg", tone(0.08, [330.0], 0.25, decay=35.0)),
        "41_Klikaem_po_mineralu_1": ("Puzzles/41_Klikaem_po_mineralu_1.ogg", tone(0.1, [247.0], 0.3, decay=30.0)),
    }


# The memory game Back_24_MG11 (serials after the puzzles' above): a tile turned, two tiles turned
# back, a pair fixed open.
def memory_sounds():
    return {
        "24_Perevorachivaem_figurku": ("Puzzles/24_Perevorachivaem_figurku.ogg", glide(0.15, 500, 800, 0.2)),
        "24_Figurki_pryachutsya": ("Puzzles/24_Figurki_pryachutsya.ogg", glide(0.25, 700, 350, 0.2)),
        "24_Figurki_zafiksirovalis": ("Puzzles/24_Figurki_zafiksirovalis.ogg",
                                      seq(tone(0.1, [783.99], 0.2), tone(0.35, [1174.66, 1567.98], 0.2, decay=5.0))),
    }


# The one-shot sounds of the hall's puzzle levels (serials after the scene objects'): the skulls'
# lift, put-down and trade, the sector disc's clicks and fixing, the emblem's swap and turn, and the
# rubies' press, release and start.
def arrangement_sounds():
    return {
        "24_Cherep_pripodnimaetsya": ("Puzzles/24_Cherep_pripodnimaetsya.ogg", glide(0.35, 220, 440, 0.2)),
        "24_Cherep_opuskaetsya": ("Puzzles/24_Cherep_opuskaetsya.ogg", glide(0.3, 440, 200, 0.2)),
        "24_Dva_cherepa_menyayutsya_mestami": ("Puzzles/24_Dva_cherepa_menyayutsya_mestami.ogg",
                                               mix(noise(0.6, 71, 0.2, smooth=0.3), glide(0.6, 300, 500, 0.15))),
        "32_Klikaem_po_sektoru": ("Puzzles/32_Klikaem_po_sektoru.ogg", tone(0.07, [990.0], 0.25, decay=35.0)),
        "32_Sektora_menyayutsya_mestami": ("Puzzles/32_Sektora_menyayutsya_mestami.ogg",
                                           noise(0.3, 72, 0.2, smooth=0.5)),
        "32_Sektora_zafiksirovalis": ("Puzzles/32_Sektora_zafiksirovalis.ogg", tone(0.12, [523.25, 784.0], 0.2,
                                                                                    decay=18.0)),
        "04_Menyayutsya_mestami_chasti_2": ("Puzzles/04_Menyayutsya_mestami_chasti_2.ogg",
                                            mix(noise(0.8, 73, 0.18, smooth=0.2), tone(0.8, [130.8], 0.12, decay=3.0))),
        "04_Menyayutsya_mestami_chasti_4": ("Puzzles/04_Menyayutsya_mestami_chasti_4.ogg",
                                            mix(noise(0.9, 74, 0.2, smooth=0.1), glide(0.9, 160, 120, 0.15))),
        "18_Nazhimaem_na_rubin": ("Puzzles/18_Nazhimaem_na_rubin.ogg", tone(0.08, [740.0], 0.25, decay=30.0)),
        "18_Otpuskaem_kursor": ("Puzzles/18_Otpuskaem_kursor.ogg", glide(0.45, 600, 900, 0.15)),
        "18_Mini-igra_nachalas": ("Puzzles/18_Mini-igra_nachalas.ogg",
                                  tone(0.8, [392.0, 587.3], 0.18, attack=0.05, decay=2.0, harmonics=(1.0, 0.4))),
    }


def intro_swell():
    """The intro's 11.7-second swell: a rising pad under wind."""
    pad = tone(11.7, [110.0, 164.81, 220.0], amp=0.2, attack=4.0, release=2.0, harmonics=(1.0, 0.5, 0.25))
    wind = noise(11.7, 7, amp=0.12, smooth=0.05, wobble=0.6, wobble_hz=0.15)
    return mix(pad, wind)


# name -> (file below Data/Sounds, samples). The names are the sound lists' names.
def sounds():
    return {
        # Interface
        "I_Otkrytie_okna": ("Interface/I_Otkrytie_okna.ogg", glide(0.18, 500, 900, 0.25)),
        "I_Zakrytie_okna": ("Interface/I_Zakrytie_okna.ogg", glide(0.18, 900, 500, 0.25)),
        "I_Sound": ("Interface/I_Sound.ogg", tone(0.12, [1320.0], amp=0.3, decay=20.0)),
        "I_Svitok_open": ("Interface/I_Svitok_open.ogg", noise(0.35, 11, 0.25, smooth=0.6)),
        "I_Svitok_close": ("Interface/I_Svitok_close.ogg", noise(0.25, 12, 0.2, smooth=0.5)),
        "I_Kolektciya_open": ("Interface/I_Kolektciya_open.ogg", tone(0.4, [523.25, 659.25], 0.25, decay=5.0)),
        "I_Kolektciya_close": ("Interface/I_Kolektciya_close.ogg", tone(0.4, [659.25, 523.25], 0.2, decay=7.0)),
        "I_Otkrytie_dnevnika": ("Interface/I_Otkrytie_dnevnika.ogg", noise(0.45, 13, 0.25, smooth=0.3)),
        "I_Zakrytie_dnevnika": ("Interface/I_Zakrytie_dnevnika.ogg", noise(0.3, 14, 0.25, smooth=0.2)),
        "I_Panel_open": ("Interface/I_Panel_open.ogg", glide(0.25, 300, 450, 0.2)),
        "I_Panel_close": ("Interface/I_Panel_close.ogg", glide(0.25, 450, 300, 0.2)),
        "I_Perehod_na_bek": ("Interface/I_Perehod_na_bek.ogg", noise(0.6, 15, 0.2, smooth=0.08)),
        "I_Perehod_na_kartu": ("Interface/I_Perehod_na_kartu.ogg", noise(0.5, 16, 0.2, smooth=0.4)),
        "I_Zakrytie_karty": ("Interface/I_Zakrytie_karty.ogg", noise(0.4, 17, 0.2, smooth=0.3)),
        "I_Poyavlenie_hinta": ("Interface/I_Poyavlenie_hinta.ogg", tone(0.5, [880.0, 1108.73], 0.2, decay=4.0)),
        "I_Poyavlenie_hinta_D": ("Interface/I_Poyavlenie_hinta_D.ogg", tone(0.5, [784.0, 987.77], 0.2, decay=4.0)),
        "I_Poyavlenie_podskazki_1": ("Interface/I_Poyavlenie_podskazki_1.ogg",
                                     seq(tone(0.12, [1046.5], 0.2), tone(0.3, [1567.98], 0.2, decay=6.0))),
        "I_Poyavlenie_podskazki_2": ("Interface/I_Poyavlenie_podskazki_2.ogg",
                                     seq(tone(0.12, [1174.66], 0.2), tone(0.3, [1760.0], 0.2, decay=6.0))),
        "I_Podskazka_gotova": ("Interface/I_Podskazka_gotova.ogg", tone(0.6, [1318.5, 1975.5], 0.18, decay=4.0)),
        "I_Tablichka": ("Interface/I_Tablichka.ogg", tone(0.3, [440.0], 0.25, decay=8.0, harmonics=(1.0, 0.5))),
        "I_Klik_po_iskomomu_obektu": ("Interface/I_Klik_po_iskomomu_obektu.ogg",
                                      tone(0.2, [987.77, 1479.98], 0.25, decay=10.0)),
        "I_Poluchenie_obekta_1": ("Interface/I_Poluchenie_obekta_1.ogg", glide(0.3, 600, 1200, 0.22)),
        "I_Poluchenie_obekta_2": ("Interface/I_Poluchenie_obekta_2.ogg", glide(0.3, 650, 1300, 0.22)),
        "I_Poluchenie_obekta_3": ("Interface/I_Poluchenie_obekta_3.ogg", glide(0.3, 700, 1400, 0.22)),
        "I_Poluchenie_obekta_4": ("Interface/I_Poluchenie_obekta_4.ogg",
                                  seq(tone(0.1, [880.0], 0.2), tone(0.3, [1318.5], 0.2, decay=5.0))),
        "I_Poluchenie_obekta_5": ("Interface/I_Poluchenie_obekta_5.ogg",
                                  seq(tone(0.1, [784.0], 0.2), tone(0.1, [987.77], 0.2), tone(0.3, [1174.66], 0.2,
                                                                                             decay=5.0))),
        "I_Popadanie_obekta": ("Interface/I_Popadanie_obekta.ogg", tone(0.25, [220.0], 0.3, decay=10.0,
                                                                        harmonics=(1.0, 0.6, 0.3))),
        "I_Vzyatie_obekta": ("Interface/I_Vzyatie_obekta.ogg", glide(0.15, 700, 1000, 0.22)),
        "I_Vzyatie_prizrachnogo_obekta": ("Interface/I_Vzyatie_prizrachnogo_obekta.ogg",
                                          tone(0.6, [659.25, 830.61, 987.77], 0.15, attack=0.1, decay=3.0)),
        # Main menu ambience, music and the intro
        "AS_Wind_in_MM": ("Ambient/AS_Wind_in_MM.ogg", noise(6.25, 21, 0.25, smooth=0.03, wobble=0.7,
                                                             wobble_hz=0.16, loop=True)),
        "AS_Noise_MM": ("Ambient/AS_Noise_MM.ogg", noise(4.25, 22, 0.08, smooth=0.5, loop=True)),
        "AS_Tcepi_MM": ("Ambient/AS_Tcepi_MM.ogg", chain_clinks(6.0, 23)),
        "MainMenu": ("Music/MainMenu.ogg", music_loop()),
        "V_MM": ("Music/V_MM.ogg", intro_swell()),
    }


def encode(path, samples, serial):
    pcm = bytearray()
    for v in samples:
        pcm += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(pcm))
        subprocess.run(["oggenc", "-Q", "-q", "0", "-s", str(serial), "--discard-comments", "-o", path, wav],
                       check=True)


def main():
    total = 0
    menu = sorted(sounds().items())
    rooms = sorted(room_sounds().items())
    episode = sorted(episode_sounds().items())
    dialog = sorted(dialog_sounds().items())
    puzzle = sorted(puzzle_sounds().items())
    groups = menu + rooms + episode + dialog + puzzle
    # Later groups keep the serials of the earlier ones: each is appended.
    for later in (effect_sounds, hall_puzzle_sounds, press_lock_sounds, grape_sounds, wire_sounds, scales_sounds,
                  memory_sounds, arrangement_sounds, note_slider_sounds, chip_path_sounds, magnet_sounds,
                  parchment_sounds, lift_sounds, cross_lock_sounds, animal_figure_sounds, bookshelf_sounds,
                  strip_sounds, column_sounds, sliders_debris_sounds, segment_path_sounds, ball_track_sounds,
                  symbol_ring_sounds, ring_picture_sounds, mirror_sounds, ring_spine_chip_sounds, pond_sounds):
        groups += sorted(later().items())
    for serial, (name, (rel, samples)) in enumerate(groups, 1):
        path = os.path.join(OUT, rel)
        encode(path, samples, serial)
        total += os.path.getsize(path)
    print("wrote %d sounds (%d KB) under %s" % (len(groups), total // 1024, OUT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
