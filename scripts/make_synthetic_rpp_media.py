#!/usr/bin/env python3
"""Makes SYNTHETIC test media for a REAPER project whose media files are not at hand.

For a given .rpp this copies the project into a new folder and writes, under each relative
media name its items use, a short silent (or low-tone) file made with sox or ffmpeg: WAV at the
project's sample rate, MP3, FLAC, and a tiny video for a VIDEO source. Each file is long enough
for the source windows the items ask of it (SOFFS + LENGTH x PLAYRATE, plus a margin).

The files are test data made here, not the sessions' original media: their channel counts,
lengths and contents are this script's own choices (stereo unless told otherwise) and say
nothing about the original recordings. Run it at test time into a temporary folder; never
commit its output.

A media name is written where the import on this platform looks for it: the project folder
joined with the name exactly as the project writes it (a Windows-style "audio\\x.flac" is one
file name containing a backslash). Rooted and drive-letter paths are skipped: they are offline.

Usage: make_synthetic_rpp_media.py PROJECT.rpp OUT_DIR [--channels N]
Prints one line per written file: "<seconds>\t<path>".
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

AUDIO_EXTENSIONS = {".wav", ".mp3", ".flac", ".aif", ".aiff", ".ogg"}
VIDEO_EXTENSIONS = {".mov", ".mp4", ".m4v", ".avi", ".mkv"}
MARGIN_SECONDS = 1.0
MAX_SECONDS = 600.0  # a runaway window in a hand-edited project must not fill the disk


def rooted(path):
    return path.startswith("/") or path.startswith("\\\\") or re.match(r"^[A-Za-z]:", path)


def number(token, default):
    try:
        value = float(token)
    except ValueError:
        return default
    return value if value == value and abs(value) < 1e9 else default


def media_windows(text):
    """(file name, kind, seconds needed) for each source of each take of each item."""
    needs = {}
    kinds = {}
    length = 0.0
    rate = 1.0
    soffs = 0.0
    kind = None
    depth_item = None
    depth = 0
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith("<"):
            depth += 1
            head = line[1:].split()
            if head and head[0] == "ITEM":
                depth_item = depth
                length, rate, soffs = 0.0, 1.0, 0.0
            elif head and head[0] == "SOURCE" and len(head) > 1:
                kind = head[1]
            continue
        if line == ">":
            if depth == depth_item:
                depth_item = None
            depth -= 1
            continue
        if depth_item is None:
            continue
        tokens = line.split()
        if not tokens:
            continue
        key = tokens[0]
        if key == "LENGTH" and len(tokens) > 1:
            length = max(number(tokens[1], 0.0), 0.0)
        elif key == "TAKE":
            rate, soffs = 1.0, 0.0
        elif key == "PLAYRATE" and len(tokens) > 1:
            rate = abs(number(tokens[1], 1.0)) or 1.0
        elif key == "SOFFS" and len(tokens) > 1:
            soffs = max(number(tokens[1], 0.0), 0.0)
        elif key == "FILE" and len(tokens) > 1:
            match = re.match(r'FILE\s+"([^"]*)"|FILE\s+(\S+)', line)
            name = (match.group(1) if match.group(1) is not None else match.group(2)) if match else ""
            if not name or rooted(name):
                continue
            seconds = min(soffs + length * rate + MARGIN_SECONDS, MAX_SECONDS)
            needs[name] = max(needs.get(name, 0.0), seconds)
            kinds[name] = kind
    return [(name, kinds[name], seconds) for name, seconds in needs.items()]


def project_rate(text):
    match = re.search(r"^\s*SAMPLERATE\s+(\d+)", text, re.MULTILINE)
    return int(match.group(1)) if match else 48000


def run(arguments):
    subprocess.run(arguments, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)


def write_media(path, kind, seconds, rate, channels):
    extension = os.path.splitext(path)[1].lower()
    seconds = f"{seconds:.3f}"
    layout = "mono" if channels == 1 else "stereo"
    if kind == "VIDEO" or extension in VIDEO_EXTENSIONS:
        run(["ffmpeg", "-nostdin", "-v", "error", "-y",
             "-f", "lavfi", "-i", f"color=c=black:s=64x36:r=24:d={seconds}",
             "-f", "lavfi", "-i", f"anullsrc=r={rate}:cl={layout}",
             "-t", seconds, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
             "-shortest", "-f", "mp4", path])
    elif extension in (".mp3", ".flac", ".ogg") or kind in ("MP3", "FLAC", "VORBIS"):
        fmt = {"MP3": "mp3", "FLAC": "flac", "VORBIS": "ogg"}.get(kind, extension[1:] or "wav")
        run(["ffmpeg", "-nostdin", "-v", "error", "-y",
             "-f", "lavfi", "-i", f"sine=frequency=40:sample_rate={rate}:duration={seconds}",
             "-af", "volume=0.01", "-ac", str(channels)]
            + (["-b:a", "16k"] if fmt == "mp3" else []) + ["-f", fmt, path])
    else:
        run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "24", "-t", "wav", path,
             "synth", seconds, "sine", "40", "vol", "0.01"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("project")
    parser.add_argument("out_dir")
    parser.add_argument("--channels", type=int, default=2, choices=range(1, 9))
    options = parser.parse_args()
    with open(options.project, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    os.makedirs(options.out_dir, exist_ok=True)
    shutil.copyfile(options.project,
                    os.path.join(options.out_dir, os.path.basename(options.project)))
    rate = project_rate(text)
    root = os.path.realpath(options.out_dir)
    for name, kind, seconds in media_windows(text):
        target = os.path.realpath(os.path.join(root, name))
        if not target.startswith(root + os.sep):
            print(f"skipped (outside the folder): {name}", file=sys.stderr)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        write_media(target, kind, seconds, rate, options.channels)
        print(f"{seconds:.3f}\t{target}")


if __name__ == "__main__":
    main()
