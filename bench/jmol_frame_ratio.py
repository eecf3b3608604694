#!/usr/bin/python3
"""A frame of our view against Jmol's headless renderer, on the same tube at 800 x 600.

    bench/jmol_frame_ratio.py [--build DIR] [--atoms N] [--images K] [--timeout S]

The tube is scene_frame_bench's synthetic one (rings of 100 atoms 1.42 A
apart round, 1.23 A between rings), N atoms (default 100000). Jmol
(JmolData.jar, Debian package jmol; JMOLDATA_JAR overrides the path) loads it
as XYZ, writes one picture to warm up, then K more (default 5), each after a
small turn so that every one is drawn afresh; its time per picture is
measured inside Jmol and includes writing the PNG. Ours is scene_frame_bench's
BM_frame row with the same atoms, cylinders and no stereo (its ms_per_frame
counter), run under xvfb-run unless a display is set. The report gives both
times and their ratio, ours over Jmol's.

Exit status: 0 with a report, 2 when Jmol, Java, xvfb-run or the bench
program is missing, 1 when a run fails or takes longer than the timeout
(default 900 s each).
"""

import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

RING_ATOMS = 100
RING_STEP = 1.23
BOND = 1.42


def fail(status, message):
    print("jmol_frame_ratio: " + message, file=sys.stderr)
    sys.exit(status)


def write_tube(path, atoms):
    rings = atoms // RING_ATOMS
    radius = RING_ATOMS * BOND / (2 * math.pi)
    with open(path, "w", encoding="ascii") as out:
        out.write("%d\ntube\n" % (rings * RING_ATOMS))
        for r in range(rings):
            for k in range(RING_ATOMS):
                phi = 2 * math.pi * k / RING_ATOMS
                out.write("C %.5f %.5f %.5f\n" % (radius * math.cos(phi), radius * math.sin(phi), RING_STEP * r))
    return rings * RING_ATOMS


def run(command, timeout, what, env=None):
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        fail(1, "%s took longer than %d s" % (what, timeout))
    except OSError as error:
        fail(2, "%s could not start: %s" % (what, error))
    if done.returncode != 0:
        fail(1, "%s ended with status %d:\n%s" % (what, done.returncode, (done.stdout + done.stderr)[-2000:]))
    return done.stdout


def jmol_ms(jar, folder, xyz, images, timeout):
    script = os.path.join(folder, "frames.spt")
    picture = os.path.join(folder, "frame.png")
    with open(script, "w", encoding="ascii") as out:
        out.write('load "%s";\n' % xyz)
        out.write('print "atoms " + {*}.count;\n')
        out.write('write image 800 600 PNG "%s";\n' % picture)
        out.write("var t = now();\n")
        out.write("for (var i = 1; i <= %d; i++) { rotate y 3; write image 800 600 PNG \"%s\"; }\n" % (images, picture))
        out.write('print "ms_per_image " + (now(t) / %d.0);\n' % images)
    # The heap a 10^5-atom tube with its bonds needs, with room.
    text = run(["java", "-Xmx4g", "-jar", jar, "-n", "-o", "-g800x600", "-s", script], timeout, "Jmol")
    atoms = re.search(r"^atoms (\d+)", text, re.M)
    ms = re.search(r"^ms_per_image ([0-9.]+)", text, re.M)
    if not atoms or not ms:
        fail(1, "Jmol printed no timing:\n" + text[-2000:])
    return int(atoms.group(1)), float(ms.group(1))


def our_ms(bench, atoms, timeout):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    command = [bench, "--benchmark_filter=^BM_frame/atoms:%d/lines:0/stereo:0" % atoms, "--benchmark_format=json"]
    if not os.environ.get("DISPLAY"):
        if shutil.which("xvfb-run") is None:
            fail(2, "no display and no xvfb-run (Debian package xvfb)")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    text = run(command, timeout, "scene_frame_bench", env)
    try:
        rows = json.loads(text[text.index("{"):])["benchmarks"]
    except (ValueError, KeyError) as error:
        fail(1, "scene_frame_bench gave no result (%s):\n%s" % (error, text[-2000:]))
    if not rows or "ms_per_frame" not in rows[0]:
        fail(1, "scene_frame_bench has no BM_frame row of %d atoms" % atoms)
    return float(rows[0]["ms_per_frame"])


def main():
    parser = argparse.ArgumentParser(description="Our frame time over Jmol's on the same tube.")
    parser.add_argument("--build", default="build", help="build folder (default build)")
    parser.add_argument("--atoms", type=int, default=100000, help="atoms of the tube (a row of scene_frame_bench)")
    parser.add_argument("--images", type=int, default=5, help="pictures Jmol draws after the first")
    parser.add_argument("--timeout", type=int, default=900, help="seconds each program may take")
    args = parser.parse_args()

    jar = os.environ.get("JMOLDATA_JAR", "/usr/share/jmol/JmolData.jar")
    if not os.path.isfile(jar):
        fail(2, "no Jmol at %s: install the Debian package jmol (scripts/deps) or set JMOLDATA_JAR" % jar)
    if shutil.which("java") is None:
        fail(2, "no java: install a Java runtime (Debian package default-jre-headless)")
    bench = os.path.join(args.build, "bench", "scene_frame_bench")
    if not os.access(bench, os.X_OK):
        fail(2, "no %s: build the benchmarks first" % bench)

    with tempfile.TemporaryDirectory(prefix="jmol_frame_ratio.") as folder:
        xyz = os.path.join(folder, "tube.xyz")
        atoms = write_tube(xyz, args.atoms)
        jmol_atoms, jmol = jmol_ms(jar, folder, xyz, args.images, args.timeout)
        if jmol_atoms != atoms:
            fail(1, "Jmol read %d atoms of %d" % (jmol_atoms, atoms))
    ours = our_ms(bench, atoms, args.timeout)
    print("tube of %d atoms, 800 x 600, balls and cylinders" % atoms)
    print("Jmol (headless, PNG written): %8.1f ms per picture" % jmol)
    print("scene_frame_bench BM_frame:   %8.1f ms per frame" % ours)
    print("ratio ours / Jmol:            %8.2f" % (ours / jmol))


if __name__ == "__main__":
    main()
