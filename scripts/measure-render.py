#!/usr/bin/env python3
"""Measures the run command on long inputs: time per second of audio, what
resampling costs beside the render itself, and peak resident memory for a
short and a long input, at the default block size and at blocks of 1 frame.

    scripts/measure-render.py [--other RENDER PLUGIN] [--minutes 60] [--runs 3]

It measures the Release build (build/release, as scripts/run.sh builds it)
and, with --other, another build of the renderer and plug-in side by side in
the same run, such as one built from an earlier commit. Inputs are made with
sox in a temporary folder. Times are the fastest of --runs runs; memory is
the child's peak resident set. Nothing here is a pass or fail: it prints
figures."""

import argparse
import os
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def make_input(path, seconds, rate):
    """Noise bursts over a quiet tone, 16-bit stereo."""
    if not os.path.exists(path):
        subprocess.run(["sox", "-n", "-r", str(rate), "-c", "2", "-b", "16", path, "synth", str(seconds),
                        "pinknoise", "vol", "0.3", "tremolo", "2", "90"], check=True)
    return path


def run(build, arguments):
    """Seconds taken and peak resident megabytes of one render."""
    render, plugin = build
    command = [render, plugin] + arguments
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - started
    errors = process.stderr.read().decode()
    process.stderr.close()
    if status != 0:
        sys.exit("failed: " + " ".join(command) + "\n" + errors)
    return seconds, usage.ru_maxrss / 1024.0


def fastest(build, arguments, runs):
    return min(run(build, arguments)[0] for _ in range(runs))


def fastest_and_peak(build, arguments, runs):
    """The fastest of the runs' times and the largest of their peak memories."""
    results = [run(build, arguments) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--other", nargs=2, metavar=("RENDER", "PLUGIN"), help="another build, measured beside this one")
    parser.add_argument("--minutes", type=float, default=60.0, help="length of the long input (default 60)")
    parser.add_argument("--runs", type=int, default=3, help="runs per time (default 3)")
    options = parser.parse_args()

    release = os.path.join(root, "build", "release")
    builds = {"this build": (os.path.join(release, "host", "render", "aax_render"), os.path.join(release, "Velmora.aaxplugin"))}
    if options.other:
        builds["other build"] = tuple(os.path.abspath(p) for p in options.other)

    with tempfile.TemporaryDirectory(prefix="measure-render-") as folder:
        out = os.path.join(folder, "out.wav")
        ten = make_input(os.path.join(folder, "ten-minutes.wav"), 600, 48000)
        two = make_input(os.path.join(folder, "two-minutes.wav"), 120, 48000)
        two192 = os.path.join(folder, "two-minutes-192k.wav")
        subprocess.run(["sox", two, "-r", "192000", two192], check=True)

        print("Render time per second of audio (10-minute stereo 48 kHz input, --tail 0, fastest of %d):" % options.runs)
        perSecond = {}
        for name, build in builds.items():
            perSecond[name] = fastest(build, ["--input", ten, "--output", out, "--tail", "0"], options.runs) / 600.0
            print("  %-11s %.2f ms per second of audio" % (name, perSecond[name] * 1000.0))
        if len(perSecond) == 2:
            print("  ratio this / other: %.3f" % (perSecond["this build"] / perSecond["other build"]))

        print("Resampling 48 to 192 kHz (2-minute stereo input, --tail 0, fastest of %d):" % options.runs)
        for name, build in builds.items():
            resampled = fastest(build, ["--input", two, "--rate", "192000", "--output", out, "--tail", "0"], options.runs)
            native = fastest(build, ["--input", two192, "--output", out, "--tail", "0"], options.runs)
            print("  %-11s %.2f s with resampling, %.2f s for the same audio at 192 kHz: resampling costs %.2f s, "
                  "%.2f times the render" % (name, resampled, native, resampled - native, (resampled - native) / native))

        print("Resampling 48 to 44.1 kHz (10-minute stereo input, --tail 0, fastest of %d):" % options.runs)
        ten441 = os.path.join(folder, "ten-minutes-44k1.wav")
        subprocess.run(["sox", ten, "-r", "44100", ten441], check=True)
        for name, build in builds.items():
            resampled = fastest(build, ["--input", ten, "--rate", "44100", "--output", out, "--tail", "0"], options.runs)
            native = fastest(build, ["--input", ten441, "--output", out, "--tail", "0"], options.runs)
            print("  %-11s %.2f s with resampling, %.2f s for the same audio at 44.1 kHz: %.2f times the render "
                  "without it" % (name, resampled, native, resampled / native))

        # A block of 1 frame is where a stage whose memory or cost depends on
        # the block size shows it most.
        one = make_input(os.path.join(folder, "one-minute.wav"), 60, 48000)
        print("Blocks of 1 frame, resampled 48 to 44.1 kHz (stereo input, --tail 0, fastest of %d):" % options.runs)
        for name, build in builds.items():
            arguments = ["--output", out, "--tail", "0", "--block", "1", "--rate", "44100"]
            shortTime, shortPeak = fastest_and_peak(build, ["--input", one] + arguments, options.runs)
            longTime, longPeak = fastest_and_peak(build, ["--input", ten] + arguments, options.runs)
            print("  %-11s 1 minute: %.2f ms per second of audio, %.0f MB; 10 minutes: %.2f ms per second of audio "
                  "(%.2f times), %.0f MB (%+.0f MB)" % (name, shortTime / 60.0 * 1000.0, shortPeak, longTime / 600.0 * 1000.0,
                                                      (longTime / 600.0) / (shortTime / 60.0), longPeak, longPeak - shortPeak))

        print("Peak resident memory (stereo 48 kHz input, --tail 0):")
        long = make_input(os.path.join(folder, "long.wav"), options.minutes * 60, 48000)
        for name, build in builds.items():
            short = run(build, ["--input", one, "--output", out, "--tail", "0"])[1]
            tenMinutes = run(build, ["--input", ten, "--output", out, "--tail", "0"])[1]
            longest = run(build, ["--input", long, "--output", out, "--tail", "0"])[1]
            print("  %-11s 1 minute: %.0f MB, 10 minutes: %.0f MB, %g minutes: %.0f MB (%+.0f MB over 1 minute)"
                  % (name, short, tenMinutes, options.minutes, longest, longest - short))


if __name__ == "__main__":
    main()
