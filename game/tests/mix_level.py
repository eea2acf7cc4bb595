"""The level of the player's mix (its float32 WAV, -audiowav, read by
clip_finder): the loudest moment stays under full scale with room, no
sample reaches it, and a ride sits near the music's level with its
effects over it.

    failures = mix_level.level_failures(mix, (started, finished))
    failures = mix_level.level_failures(mix)     # the peak alone"""

import numpy as np

PEAK_LIMIT = 0.95                   # the mix's highest sample, either channel
FULL_SCALE = 1.0
# The ride: the music at -24 dBFS RMS (as loud as the loudest moment the
# clips can make allows under PEAK_LIMIT with every event 6 dB over it,
# mix_headroom.py, effect_levels.py) and the effects over it; a ride
# without its music falls far under.
RIDE_RMS_DBFS = (-24.0, -12.0)


def dbfs(value):
    return 20 * np.log10(max(value, 1e-12))


def level_failures(mix, ride=None):
    """The whole mix's peak and full-scale samples; the RMS over the ride's
    refreshes (first, last), both channels, when given."""
    failures = []
    magnitude = np.abs(mix.stereo)
    peak, over = float(magnitude.max()), int(np.count_nonzero(magnitude >= FULL_SCALE))
    per = mix.per_frame()
    riding = mix.stereo[int(ride[0] * per):int(ride[1] * per)] if ride else []
    rms = dbfs(float(np.sqrt(np.mean(riding ** 2)))) if len(riding) else None
    loudest = int(np.argmax(magnitude.max(axis=1)) / per)
    print("mix level: peak %.3f (%.1f dBFS) at refresh %d, %d samples at full scale; the ride's RMS %s dBFS" % (
        peak, dbfs(peak), loudest, over, "none" if rms is None else "%.1f" % rms))
    if peak > PEAK_LIMIT:
        failures.append("mix level: the mix peaks at %.3f at refresh %d, over %.2f" % (peak, loudest, PEAK_LIMIT))
    if over:
        failures.append("mix level: %d samples at or over full scale" % over)
    if ride and (rms is None or not RIDE_RMS_DBFS[0] <= rms <= RIDE_RMS_DBFS[1]):
        failures.append("mix level: the ride's RMS is %s dBFS, not between %.0f and %.0f" % (
            "none" if rms is None else "%.1f" % rms, RIDE_RMS_DBFS[0], RIDE_RMS_DBFS[1]))
    return failures
