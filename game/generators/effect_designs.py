"""The game's effects, one design a clip: each maker takes its own seeded
noise generator and answers the clip's samples (mono, or stereo frames
where the event has a side); the table gives each its peak in dBFS, set
so that each event's sound (its clips started together, at the volume the
game plays them: spins at 0.3, the bonus coin at 0.2, their clips the
louder) peaks 6 to 12 dB over the music's RMS on a side of the mix, and
the events that can ring at once stay under full scale. The take-off is
short: a bump's take-offs restart every 0.1 s and ring over each other."""

import numpy as np

import sound_design as sd

C5, E5, G5, A5, B5 = 523.25, 659.26, 783.99, 880.0, 987.77
C6, D6, E6, FS6, G6, A6, B6 = 1046.5, 1174.7, 1318.5, 1480.0, 1568.0, 1760.0, 1975.5
D5, FS5 = 587.33, 739.99


def tick(rng, body, seconds=0.045):
    """A peg against the pointer: a knock of noise over a short wooden body
    (broad and long enough that music seldom matches it by chance)."""
    n = sd.frames(seconds)
    knock = sd.band(sd.noise(rng, seconds), 1500, 8000) * sd.envelope(n, 0.0005, 0.012)
    return knock + 0.5 * sd.note(body, seconds, ((1, 1.0), (2.9, 0.4)), attack=0.001, decay=0.006, release=0.005)


def click(rng, frequency, seconds=0.06):
    """A button: a short tone over a spread of noise, which keeps music from matching it by chance."""
    tone = sd.note(frequency, seconds, ((1, 1.0), (2.3, 0.3)), attack=0.001, decay=0.02, release=0.005)
    grit = sd.band(sd.noise(rng, seconds), 2000, 10000) * sd.envelope(sd.frames(seconds), 0.0005, 0.012)
    return tone + 0.6 * grit / np.abs(grit).max()


def whoosh(rng, seconds, low, high, width=0.6, peak_at=0.5, shape=1.5):
    """Air rushing past: noise whose band sweeps from low to high Hz, swelling
    to its peak at peak_at of its length (a lower shape holds it fuller)."""
    centres = sd.glide(low, high, seconds)
    n = len(centres)
    t = np.linspace(0.0, 1.0, n)
    swell = np.where(t < peak_at, t / peak_at, (1.0 - t) / (1.0 - peak_at)) ** shape
    return sd.swept_noise(rng, centres, width) * swell


def thump(rng, seconds, start, end, body=0.5):
    """A fall on the ground: a falling low tone under a burst of dirt (body: how much)."""
    boom = sd.sine(sd.glide(start, end, seconds, 0.5)) * sd.envelope(sd.frames(seconds), 0.003, seconds / 4)
    dirt = sd.band(sd.noise(rng, seconds), 80, 900) * sd.envelope(sd.frames(seconds), 0.002, seconds / 8)
    return boom + body * 0.3 * dirt / np.abs(dirt).max() * 3


def arpeggio(notes, step, seconds, tail, make=None):
    make = make or (lambda f, s: sd.bell(f, s))
    return sd.place(seconds, *[(i * step, make(f, tail)) for i, f in enumerate(notes)])


def countdown(rng):
    beep = lambda f, s: sd.note(f, s, ((1, 1.0), (3, 0.25), (5, 0.08)), attack=0.004, decay=0.09, release=0.04)
    go = sd.note(A5, 0.5, ((1, 1.0), (1.5, 0.6), (2, 0.4), (3, 0.15)), attack=0.004, decay=0.3, release=0.1)
    # The sign shows each count 16 frames at 24 a second: a beep each, the go higher.
    return sd.place(2.55, (0.0, beep(A5 / 2, 0.18)), (2 / 3.0, beep(A5 / 2, 0.18)), (4 / 3.0, beep(A5 / 2, 0.18)),
                    (2.0, go))


def knock(rng):
    """The board's wood against snow: a dull, short knock under a snap of grit."""
    seconds = 0.08
    body = sd.note(180.0, seconds, ((1, 1.0), (2.3, 0.45), (3.9, 0.2)), attack=0.001, decay=0.018, release=0.01)
    snap = sd.band(sd.noise(rng, seconds), 300, 2500) * sd.envelope(sd.frames(seconds), 0.0005, 0.008)
    return body + 0.5 * snap / np.abs(snap).max()


def explosion(rng):
    seconds = 0.9
    n = sd.frames(seconds)
    cutoff = sd.glide(4000, 150, seconds, 0.4)
    roar = sd.swept_noise(rng, cutoff, 1.5) * sd.envelope(n, 0.002, 0.35)
    boom = sd.sine(sd.glide(70, 32, seconds, 0.5)) * sd.envelope(n, 0.004, 0.3)
    crackle = sd.band(sd.noise(rng, seconds), 2000, 9000) * sd.envelope(n, 0.001, 0.05)
    return roar + 1.2 * boom + 0.3 * crackle


def crash(rng):
    seconds = 0.7
    n = sd.frames(seconds)
    metal = sd.partials(310.0, seconds, ((1, 0.6), (2.71, 0.5), (4.13, 0.4), (6.87, 0.3)),
                        decays=(0.25, 0.15, 0.1, 0.07))
    smash = sd.band(sd.noise(rng, seconds), 600, 9000) * sd.envelope(n, 0.001, 0.25)
    return (0.5 * metal + smash + thump(rng, seconds, 120, 50)) * sd.envelope(n, 0.001, None, release=0.05)


def tumble(rng):
    hits = [(0.0, 1.0), (0.14, 0.6), (0.26, 0.45), (0.36, 0.25)]
    return sd.place(0.55, *[(at, level * thump(rng, 0.16, 240 - 40 * i, 90, 2.0)) for i, (at, level) in enumerate(hits)])


def register(rng):
    ching = sd.bell(2349.3, 0.55, 0.8) + 0.7 * sd.bell(3136.0, 0.55, 0.6)
    rattle = sd.band(sd.noise(rng, 0.12), 1500, 6000) * sd.periodic_swell(0.12, 6, 0.9) * sd.envelope(
        sd.frames(0.12), 0.002, 0.05)
    return sd.place(0.65, (0.0, 0.5 * rattle), (0.08, ching))


def cheer(rng):
    seconds = 1.1
    n = sd.frames(seconds)
    crowd = sum(sd.swept_noise(rng, np.full(n, centre), 0.35) * sd.periodic_swell(seconds, rate, 0.5)
                for centre, rate in ((500, 7), (900, 9), (1400, 11)))
    whistle = sd.sine(sd.glide(1800, 2600, 0.35)) * sd.envelope(sd.frames(0.35), 0.02, None, release=0.1)
    return sd.place(seconds, (0.0, crowd * sd.envelope(n, 0.08, 0.5, release=0.15)), (0.15, 0.25 * whistle))


def brass(frequency, seconds):
    saw = sd.partials(frequency, seconds, [(k, 1.0 / k) for k in range(1, 9)])
    return saw * sd.envelope(len(saw), 0.03, None, release=0.06) * (1 + 0.04 * sd.sine(5.5, seconds))


def finish(rng):
    """The line crossed: a short chord and a held one a fourth up, over a
    drum; G to C, so the held chord is the fanfare's own that starts with it."""
    first = sum(brass(f, 0.14) for f in (G5, B5, D6))
    held = sum(brass(f, 0.7) for f in (C5 / 2, E5, G5, C6)) * sd.envelope(sd.frames(0.7), 0.01, 0.35, release=0.1)
    return sd.place(0.9, (0.0, 0.5 * thump(rng, 0.25, 90, 45)), (0.0, first), (0.16, held))


def fanfare(rng):
    parts = [(0.0, brass(G5 / 2, 0.18)), (0.2, brass(C5, 0.18)), (0.4, brass(E5, 0.18)),
             (0.6, brass(G5, 1.1)), (0.6, 0.7 * brass(E5, 1.1)), (0.6, 0.6 * brass(C5, 1.1))]
    return sd.place(1.8, *parts)


def boost(rng):
    seconds = 0.65
    n = sd.frames(seconds)
    engine = sd.partials(sd.glide(90, 240, seconds, 0.6), seconds, [(k, 1.0 / k) for k in range(1, 7)])
    rush = whoosh(rng, seconds, 300, 3000, 0.8, 0.3)
    return (0.5 * engine + rush) * sd.envelope(n, 0.02, None, release=0.2)


def prize(notes, step, tail, wobble=0.0):
    def voice(f, s):
        wave = sd.bell(f, s, 0.6)
        return wave * (1 + wobble * sd.sine(9.0, s)) if wobble else wave
    return arpeggio(notes, step, step * (len(notes) - 1) + tail, tail, voice)


def slow_time(rng):
    seconds = 0.75
    wave = sd.partials(sd.glide(900, 220, seconds, 0.7), seconds, ((1, 1.0), (2, 0.4), (3, 0.2)))
    return wave * sd.envelope(len(wave), 0.01, None, release=0.25)


def magnet(rng):
    seconds = 0.6
    base = sd.glide(180, 420, seconds)
    buzz = sd.partials(base, seconds, [(k, 1.0 / k) for k in range(1, 10)]) * (0.6 + 0.4 * sd.sine(18.0, seconds))
    return band_limit(buzz) * sd.envelope(len(buzz), 0.01, None, release=0.15)


def band_limit(signal):
    return sd.band(signal, 100, 5000)


def clock(rng):
    """A clock's tick, tock, tick, then its bell held."""
    ticks = [(0.0, tick(rng, 2400, 0.08)), (0.12, tick(rng, 1800, 0.08)), (0.24, tick(rng, 2400, 0.08))]
    ring = sd.partials(E6, 0.4, ((1, 1.0), (2.76, 0.4)), decays=(0.4, 0.15)) * sd.envelope(sd.frames(0.4), 0.002)
    return sd.place(0.7, *ticks + [(0.3, ring)])


def spin(rng, direction):
    seconds = 0.4
    wave = whoosh(rng, seconds, 500, 2400, 0.5, 0.4, 0.6)
    return sd.pan(wave, np.linspace(-0.8 * direction, 0.8 * direction, len(wave)))


def syllable(rng, pitch_start, pitch_end, vowels, seconds):
    """vowels: the formants' (F1, F2) at the start and at the end."""
    n = sd.frames(seconds)
    (a1, a2), (b1, b2) = vowels
    formants = ((np.linspace(a1, b1, n), 90.0), (np.linspace(a2, b2, n), 140.0), (2600.0, 200.0))
    wave = sd.voice(sd.glide(pitch_start, pitch_end, seconds), formants, seconds, 0.05, rng)
    return wave * sd.envelope(n, 0.02, None, release=0.06)


AH, EH, OH, OO, EE = (750, 1200), (550, 1800), (500, 900), (320, 800), (300, 2300)


def crunch(rng, seconds, low, high):
    grains = sd.band(sd.noise(rng, seconds), low, high) * (rng.random(sd.frames(seconds)) > 0.6)
    return grains * sd.envelope(sd.frames(seconds), 0.002, seconds / 3)


def sparkle(rng, notes):
    return arpeggio(notes, 0.04, 0.04 * (len(notes) - 1) + 0.14, 0.14, lambda f, s: sd.bell(f, s, 0.3))


def chime(rng, first, second):
    """A coin: a short note and a held one a fourth or fifth up, bright (odd partials)."""
    bright = ((1, 1.0), (3, 0.3), (5, 0.12))
    return sd.place(0.27, (0.0, sd.note(first, 0.08, bright, attack=0.002, decay=0.08, release=0.01)),
                    (0.07, sd.note(second, 0.2, bright, attack=0.002, decay=0.15, release=0.04)))


def trill(rng, first, second, seconds=0.22, step=0.035):
    """Two notes in turn, quickly and evenly: a glitter that holds its level."""
    parts = [(i * step, sd.note((first, second)[i % 2], step + 0.01, ((1, 1.0), (2, 0.25)), attack=0.002,
                                decay=None, release=0.008)) for i in range(int(seconds / step))]
    return sd.place(seconds, *parts) * sd.envelope(sd.frames(seconds), 0.002, None, release=0.05)


# name: (maker, peak dBFS[, drive: a soft saturation that holds a noisy clip's body under its peak])
EFFECTS = {
    "Effect00": (lambda r: click(r, 2200), -12),                          # a menu button
    "Effect01": (lambda r: thump(r, 0.09, 900, 520, 0.3), -12),           # a mountain chosen
    "Effect02": (lambda r: sd.place(0.09, (0.0, click(r, 1650)), (0.025, click(r, 3000))), -12),   # a switch
    "Effect03": (countdown, -9.5),                                          # the start's count and its go
    "Effect04": (lambda r: chime(r, 1396.9, C6 * 2), -20.8, 2.0),                    # a checkpoint reached
    "Effect05": (lambda r: tick(r, 900), -7),                     # the prize wheel's pegs, tick by tick
    "Effect06": (lambda r: tick(r, 1010), -7),
    "Effect07": (lambda r: tick(r, 1130), -7),
    "Effect08": (lambda r: tick(r, 1270), -7),
    "Effect09": (lambda r: tick(r, 1420), -7),
    "Effect10": (lambda r: prize((D5, FS5, A5, D6), 0.08, 0.45, 0.3), -10.5),    # the shield won
    "Effect11": (lambda r: prize((G6, E6, G6, C6 * 2), 0.06, 0.25), -10.5),     # ten coins won
    "Effect12": (slow_time, -10.5),                                         # slow time won
    "Effect13": (clock, -10.5),                                             # checkpoint time won
    "Effect14": (magnet, -10.5),                                            # the magnet won
    "Effect15": (explosion, -14.8, 2.5),                                          # the mine's blast
    "TakeOff": (lambda r: whoosh(r, 0.18, 400, 2500), -14.8, 1.5),          # the board leaves the ground
    "BoardKnock": (knock, -22.8, 2.0),                # the board meets or leaves the ground; a boost refused
    "Effect18": (lambda r: sd.note(622.25, 0.15, ((1, 1.0), (3, 0.3)), decay=0.05), -10),
    "SpinLeft": (lambda r: spin(r, -1), -8.1, 2.0),
    "SpinRight": (lambda r: spin(r, 1), -8.1, 2.0),
    "Step1": (lambda r: crunch(r, 0.07, 500, 2500), -26),                 # the board's pushes
    "Step2": (lambda r: crunch(r, 0.07, 700, 3000), -26),
    "Step3": (lambda r: crunch(r, 0.07, 400, 2000), -26),
    "Step4": (lambda r: crunch(r, 0.07, 900, 3500), -26),
    "Boost": (boost, -18.8, 2.0),
    "Land": (lambda r: thump(r, 0.18, 110, 45, 3.0), -18.8, 2.0),                     # a landing; a crash's fall
    "Effect27": (lambda r: sd.note(830.6, 0.15, ((1, 1.0), (2, 0.5)), decay=0.1), -10),
    "Effect28": (lambda r: prize((C5, E5, G5, C6, E6), 0.11, 0.7), -9.5),      # results: a new best stored
    "Effect29": (lambda r: prize((A5, 698.46, D5), 0.16, 0.6), -9.5),             # results: no new best
    "Effect30": (finish, -14.5),                                            # the finish
    "Effect31": (cheer, -17.5),                                             # the finish line's celebration
    "Effect32": (lambda r: whoosh(r, 0.3, 2600, 1100, 0.5, 0.3), -16.8, 2.0),     # through a checkpoint's gate
    "Flip": (lambda r: sd.place(0.42, (0.0, whoosh(r, 0.2, 600, 2800, 0.6, 0.5, 0.6)),
                                (0.18, whoosh(r, 0.24, 700, 3200, 0.6, 0.5, 0.6))), -8.6, 2.0),
    "Pickup": (lambda r: chime(r, B5 * 2, E6 * 2), -18.3, 2.0),                  # a coin: two notes up
    "PickupBonus": (lambda r: trill(r, E6 * 2, A6 * 2), -7.5, 2.0),
    "Effect36": (register, -9.5),                                           # a purchase
    "Effect37": (lambda r: sd.place(0.2, (0.0, crunch(r, 0.06, 2000, 7000)), (0.05, click(r, 600, 0.05))), -9.5),
    "Effect38": (lambda r: sd.place(0.5, (0.0, 0.5 * sd.bell(1864.7, 0.45, 0.5)),
                                    (0.02, crunch(r, 0.3, 1500, 8000))), -9),   # the title's letters land
    "Effect39": (crash, -16.6, 2.5),                                             # a crash: the board
    "Effect40": (lambda r: sd.place(0.7, (0.15, tumble(r))), -15.6, 2.0),    # a crash: the body, tumbling after the board
    "FinishFanfare": (fanfare, -14.5),
}

# The rider's own clips, by names.json's RiderSounds field. The rider's
# glitter for an item comes a moment after the item's own sound, which it
# would otherwise cover.
ITEM_DELAY = 0.2
RIDER = {
    "positiveFlagClip": (lambda r: sd.bell(2793.8, 0.15, 0.4), -22),
    "otherItemClip": (lambda r: sd.place(0.42, (ITEM_DELAY, sparkle(r, (D6, FS6, A6)))), -17.3, 2.0),
    "singleClip": (lambda r: syllable(r, 260, 300, (EH, EE), 0.25), -26.8, 2.0),       # "hey" at a checkpoint
    "flagTrueClip": (lambda r: crunch(r, 0.12, 300, 1800), -28.8, 2.0),              # the wheels land
    "flagFalseClip": (lambda r: whoosh(r, 0.1, 2000, 4000, 0.4), -28.8, 2.0),        # the wheels unload
    "singlePairSecondClip": (lambda r: syllable(r, 300, 240, (OH, OO), 0.2), -22),
    "pairFirstClip": (lambda r: syllable(r, 230, 250, (AH, AH), 0.15), -22),
    "pairSecondClip": (lambda r: syllable(r, 280, 220, (EH, AH), 0.18), -22),
    "extraClip": (lambda r: syllable(r, 220, 330, (EH, AH), 0.3), -22.8, 2.0),       # the boost used: "yeah"
    "onceClip": (lambda r: syllable(r, 320, 200, (OO, AH), 0.3), -20),
    "turnDownClip": (lambda r: whoosh(r, 0.15, 2200, 900, 0.4), -12.8, 2.0),
    "turnUpClip": (lambda r: whoosh(r, 0.15, 900, 2200, 0.4), -12.8, 2.0),
    "softClip": (lambda r: syllable(r, 200, 150, (OH, OO), 0.2), -18, 2.0),        # a mine hit, a boost refused: "oof"
    "item3Clip": (lambda r: sd.place(0.42, (ITEM_DELAY, trill(r, B6, FS6 * 2))), -6.8, 2.0),
    "randomClip1": (lambda r: crunch(r, 0.15, 600, 3000), -26),
    "randomClip2": (lambda r: crunch(r, 0.15, 400, 2200), -26),
    "randomClip3": (lambda r: crunch(r, 0.15, 800, 3800), -26),
}

LOOP_SECONDS = 1.0
# The rider's loops (a second each, seamless): RMS in dBFS, well under the
# music, and a drive that rounds their noise's crests (the four play at once).
RIDER_LOOPS = {
    "loopA": (lambda r: sd.periodic_noise(r, LOOP_SECONDS, 60, 700, 4.0) *
              sd.periodic_swell(LOOP_SECONDS, 6, 0.25), -39, 2.5),       # the wheels rolling
    "loopB": (lambda r: sd.periodic_noise(r, LOOP_SECONDS, 300, 1600, 3.0) *
              sd.periodic_swell(LOOP_SECONDS, 1, 0.4), -43, 2.5),        # the wind
    "loopC": (lambda r: sd.periodic_noise(r, LOOP_SECONDS, 1500, 5000, 2.0) *
              sd.periodic_swell(LOOP_SECONDS, 12, 0.5), -47, 2.5),       # the bearings
    "ambientSource": (lambda r: sd.periodic_noise(r, LOOP_SECONDS, 2000, 7000, 1.0) *
                      sd.periodic_swell(LOOP_SECONDS, 2, 0.3), -49, 2.5),  # the mountain air
}
