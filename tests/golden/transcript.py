#!/usr/bin/env python3
"""Golden transcripts: what the replay tool gives for each key file in tests/golden, made short
and readable. For every wait: its number, mode and beeps, the prompt it belongs to, the keys that
mean something there, the SHA-256 of its picture (the 640 x 500 pixels as RGB bytes, top row
first, so that `convert wait-0001.png rgb:- | sha256sum` gives it too) and the screen in words.

  transcript.py --replay TOOL --golden DIR --check OUT   compares every NAME.txt byte for byte
                                                         with a fresh one; a differing one is
                                                         kept in OUT with a diff on stdout
  transcript.py --replay TOOL --golden DIR --write       rewrites every NAME.txt
"""
import argparse
import difflib
import hashlib
import json
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

# The seconds since midnight that seed every transcript's exercises (12:34:56).
CLOCK = "45296"


def picture_sha256(png_path):
    """The SHA-256 of a replay picture's pixels as RGB bytes: an 8-bit palette PNG, unfiltered."""
    data = png_path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{png_path} is not a PNG")
    at, width, height, palette, idat = 8, 0, 0, b"", []
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color != 3:
                raise ValueError(f"{png_path}: not an 8-bit palette picture")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
    rows = zlib.decompress(b"".join(idat))
    stride = width + 1
    if len(rows) != stride * height or any(rows[y * stride] for y in range(height)):
        raise ValueError(f"{png_path}: rows of an unexpected size or filtered")
    indices = b"".join(rows[y * stride + 1:(y + 1) * stride] for y in range(height))
    table = palette + bytes(768 - len(palette))
    rgb = bytearray(3 * len(indices))
    for channel in range(3):
        rgb[channel::3] = indices.translate(bytes(table[channel::3]))
    return hashlib.sha256(rgb).hexdigest()


def keys_text(keys):
    if keys == "any":
        return "any"
    return ", ".join(k["key"] + (" " + k["meaning"] if k["meaning"] else "") for k in keys)


def transcript(replay, keys_path):
    """The transcript of one key file, as text."""
    with tempfile.TemporaryDirectory() as pictures:
        args = [replay, "--clock", CLOCK, "--reading", "--png", pictures,
                "--keys-file", str(keys_path)]
        run = subprocess.run(args, stdout=subprocess.PIPE, check=False)
        if run.returncode not in (0, 1, 3):
            raise RuntimeError(f"{' '.join(args)} ended with status {run.returncode}")
        out = [f"keys {keys_path.name}: " + " ".join(keys_path.read_text().split())]
        for line in run.stdout.decode("utf-8").splitlines():
            wait = json.loads(line)
            if "end" in wait:
                detail = wait.get("code", wait.get("message", ""))
                out.append(f"end {wait['end']} {detail}".rstrip())
                continue
            n = wait["wait"]
            if "palette" in wait:
                out.append("palette " + " ".join(wait["palette"]))
            out.append(f"wait {n}: {wait['mode']}, {wait['beeps']} beeps")
            if "prompt" in wait:
                out.append(f"  prompt  {wait['prompt']}")
            if "keys" in wait:
                out.append(f"  keys    {keys_text(wait['keys'])}")
            out.append("  picture " + picture_sha256(pathlib.Path(pictures, f"wait-{n:04d}.png")))
            for i, said in enumerate(wait["reading"]):
                out.append(("  reads   " if i == 0 else "          ") + said)
        return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--replay", required=True)
    parser.add_argument("--golden", required=True, type=pathlib.Path)
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument("--check", type=pathlib.Path, metavar="OUT")
    action.add_argument("--write", action="store_true")
    options = parser.parse_args()
    failed = 0
    key_files = sorted(options.golden.glob("*.keys"))
    if not key_files:
        print(f"no key files in {options.golden}")
        return 1
    for keys_path in key_files:
        golden = keys_path.with_suffix(".txt")
        made = transcript(options.replay, keys_path)
        if options.write:
            golden.write_bytes(made.encode("utf-8"))
            continue
        expected = golden.read_bytes() if golden.exists() else b""
        if made.encode("utf-8") == expected:
            continue
        failed += 1
        options.check.mkdir(parents=True, exist_ok=True)
        actual = options.check / golden.name
        actual.write_bytes(made.encode("utf-8"))
        sys.stdout.writelines(difflib.unified_diff(
            expected.decode("utf-8", "replace").splitlines(True), made.splitlines(True),
            str(golden), str(actual)))
    if failed:
        print(f"{failed} transcript(s) differ; the actual ones are in {options.check}; "
              "tools/update-golden.sh rewrites them when the change is meant")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
