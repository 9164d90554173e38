#!/usr/bin/env python3
"""Compares the movie library's audio decoder (through qstdecode --audio) with ffmpeg's decoder.

For every fixture and both qualities, qstdecode --audio decodes the stream at the library's output rate and
ffmpeg decodes it independently and resamples it to that rate. The two are aligned by
cross-correlation and the signal-to-noise ratio is reported; the test fails below the threshold
or when the two differ in length.
The fixtures' tones all lie inside the band that every output configuration keeps.
"""
import argparse
import array
import math
import pathlib

import common


FINE = 8


def decode_ours(tool, fixture, quality):
    run = common.run([tool, "--audio", "--quality", str(quality), str(fixture)], capture_output=True, check=True)
    info = dict(part.split("=") for part in run.stderr.decode().splitlines()[0].split())
    samples = array.array("h")
    samples.frombytes(run.stdout)
    return int(info["rate"]), int(info["channels"]), samples


def decode_ffmpeg(fixture, rate, channels):
    run = common.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", str(fixture), "-ar", str(rate), "-ac", str(channels),
         "-f", "s16le", "-"], capture_output=True, check=True)
    samples = array.array("h")
    samples.frombytes(run.stdout)
    return samples


def upsample(samples, rate, channels, factor):
    run = common.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "s16le", "-ar", str(rate), "-ac", str(channels),
         "-i", "-", "-ar", str(rate * factor), "-f", "s16le", "-"], input=samples.tobytes(), capture_output=True,
        check=True)
    out = array.array("h")
    out.frombytes(run.stdout)
    return out


def channel(samples, channels, index):
    return [float(v) for v in samples[index::channels]]


def best_lag(ours, ref, lags, start, length, step):
    best, best_score = 0, -math.inf
    for lag in lags:
        score = 0.0
        for i in range(start, start + length, step):
            score += ours[i + lag] * ref[i]
        if score > best_score:
            best, best_score = lag, score
    return best


def snr(ours, ref, lag, start, length, step):
    signal = noise = 0.0
    for i in range(start, start + length, step):
        r = ref[i]
        d = ours[i + lag] - r
        signal += r * r
        noise += d * d
    return 10.0 * math.log10(signal / max(noise, 1e-9))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--threshold", type=float, required=True)
    args = parser.parse_args()
    checked = 0
    for fixture in sorted(pathlib.Path(args.fixtures).glob("*.mp2")):
        for quality in (0, 1):
            rate, channels, ours = decode_ours(args.tool, fixture, quality)
            ref = decode_ffmpeg(fixture, rate, channels)
            max_lag = rate // 100
            start = rate // 10
            length = min(len(ours), len(ref)) // channels - start - 2 * max_lag
            ours_fine = upsample(ours, rate, channels, FINE)
            ref_fine = upsample(ref, rate, channels, FINE)
            figures = []
            for c in range(channels):
                o = channel(ours, channels, c)
                r = channel(ref, channels, c)
                lag = best_lag(o, r, range(-max_lag, max_lag + 1), start + max_lag, min(length, rate // 2), 2)
                # The decoders' delays differ by a fraction of a sample too: refine the lag on
                # copies upsampled alike, and measure there.
                o = channel(ours_fine, channels, c)
                r = channel(ref_fine, channels, c)
                fine = best_lag(o, r, range(lag * FINE - FINE, lag * FINE + FINE + 1), (start + max_lag) * FINE,
                                min(length, rate // 2) * FINE, 2 * FINE + 1)
                figures.append(snr(o, r, fine, (start + max_lag) * FINE, length * FINE, FINE))
            worst = min(figures)
            # Both decoders put out every frame: the lengths may differ only by the resampler's
            # rounding at the ends.
            length_gap = abs(len(ours) - len(ref)) // channels
            figure = (f"{rate} Hz x{channels}, {len(ours) // channels} samples (ffmpeg {len(ref) // channels}), SNR "
                      + ", ".join(f"{f:.1f}" for f in figures) + " dB")
            print(f"{fixture.name} quality {quality}: {figure}")
            common.expect(f"{fixture.name} quality {quality}: SNR at least {args.threshold} dB",
                          worst >= args.threshold, figure)
            common.expect(f"{fixture.name} quality {quality}: as long as ffmpeg's", length_gap <= 4, figure)
            checked += 1
    common.expect("fixtures found", checked > 0, args.fixtures)
    common.report(f"audio: {checked} decodes match ffmpeg's")


if __name__ == "__main__":
    main()
