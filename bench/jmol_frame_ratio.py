#!/usr/bin/python3
"""Frames of our view against Jmol's headless renderer, per pose, still and turning, on the same tube at 800 x 600.

    bench/jmol_frame_ratio.py [--build DIR] [--cores LIST] [--timeout S] [--antialiased]

The tube is scene_frame_bench's synthetic one (rings of 100 atoms 1.42 A
apart round, 1.23 A between rings), 10^5 atoms. Ours are scene_frame_bench's
pose rows BM_frame/<pose>/<still|turning>: their names give the poses, their
iterations the frames, their px_per_A counter the scale, and their
ms_per_frame and cpu_ms_per_frame counters our wall and processor time per
frame (all threads), run under xvfb-run unless a display is set.

Jmol (JmolData.jar, Debian package jmol; JMOLDATA_JAR overrides the path)
loads the tube as XYZ, orthographic, and for each pose sets the same turns
(JMOL_TURNS below mirrors kPoses of scene_frame_bench.cpp) and the same
pixels per angstrom, writes a picture to warm up, then as many pictures as
our row draws frames: the same pose each time, or turned 3 degrees about the
screen's vertical axis before each. Its wall time is measured inside Jmol,
its processor time (all its threads) from /proc between marks it prints. The
same pictures of a one-atom scene measure what the PNG costs Jmol, which is
taken off its times. Jmol keeps its own defaults otherwise (balls and
sticks).

Jmol antialiases the pictures it writes unless told otherwise: it draws them
at twice the width and height, four times our pixels, and scales them down.
The first report is therefore of equal pixels, Jmol drawing the 800 x 600
pixels we draw (antialiasImages false); --antialiased adds a second report,
labelled so, of Jmol's antialiased pictures.

--cores 0,1 runs both programs pinned to those cores (taskset). Each report
gives per pose and motion both programs' times and the ratios, ours over
Jmol's; the load averages before and after the runs follow. On a shared
machine the figures are indicative only.

Exit status: 0 with a report, 2 when Jmol, Java, xvfb-run, taskset or the
bench program is missing, 1 when a run fails or takes longer than the
timeout (default 1800 s each).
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
ATOMS = 100000
RING_RADIUS = RING_ATOMS * BOND / (2 * math.pi)
# The turns of each pose from the start pose, about the screen's axes, as
# kPoses in bench/scene_frame_bench.cpp gives them: Jmol's start pose looks
# down the tube's axis as our end-on pose does; side on, the axis lies along
# the screen's x axis. A turn the other way gives the mirror picture of the
# symmetric tube, so the signs do not matter.
JMOL_TURNS = {
    "end_on": "",
    "side_on": "rotate y 90;",
    "oblique_close": "rotate x 35; rotate y 25;",
}
TURN_PER_FRAME = 3


def fail(status, message):
    print("jmol_frame_ratio: " + message, file=sys.stderr)
    sys.exit(status)


def write_xyz(path, atoms):
    rings = atoms // RING_ATOMS
    with open(path, "w", encoding="ascii") as out:
        if atoms == 1:
            out.write("1\none atom\nC 0 0 0\n")
            return 1
        out.write("%d\ntube\n" % (rings * RING_ATOMS))
        for r in range(rings):
            for k in range(RING_ATOMS):
                phi = 2 * math.pi * k / RING_ATOMS
                out.write("C %.5f %.5f %.5f\n" % (RING_RADIUS * math.cos(phi), RING_RADIUS * math.sin(phi),
                                                 RING_STEP * r))
    return rings * RING_ATOMS


def pinned(command, cores):
    return (["taskset", "-c", cores] if cores else []) + command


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


def our_rows(bench, cores, timeout):
    """Per (pose, motion): frames, px_per_A, wall and processor ms per frame."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    names = "|".join(JMOL_TURNS)
    command = [bench, "--benchmark_filter=^BM_frame/(%s)/(still|turning)" % names, "--benchmark_format=json"]
    if not os.environ.get("DISPLAY"):
        if shutil.which("xvfb-run") is None:
            fail(2, "no display and no xvfb-run (Debian package xvfb)")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    text = run(pinned(command, cores), timeout, "scene_frame_bench", env)
    try:
        rows = json.loads(text[text.index("{"):])["benchmarks"]
    except (ValueError, KeyError) as error:
        fail(1, "scene_frame_bench gave no result (%s):\n%s" % (error, text[-2000:]))
    out = {}
    for row in rows:
        match = re.match(r"BM_frame/(\w+)/(still|turning)", row.get("name", ""))
        if match and "error_occurred" not in row:
            out[(match.group(1), match.group(2))] = {
                "frames": int(row["iterations"]), "px_per_A": float(row["px_per_A"]),
                "ms": float(row["ms_per_frame"]), "cpu_ms": float(row["cpu_ms_per_frame"])}
    if not out:
        fail(1, "scene_frame_bench has no pose rows:\n" + text[-2000:])
    return out


def cpu_seconds(pid):
    """Processor time of the process, all its threads."""
    with open("/proc/%d/stat" % pid, encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def jmol_times(jar, folder, xyz, rows, cores, timeout, tube, antialiased):
    """Per (pose, motion): Jmol's wall and processor ms per picture, and the px per A reached."""
    script = os.path.join(folder, "frames.spt")
    picture = os.path.join(folder, "frame.png")
    write = 'write image 800 600 PNG "%s";' % picture
    with open(script, "w", encoding="ascii") as out:
        out.write('load "%s";\nset perspectiveDepth false;\nset antialiasImages %s;\n'
                  % (xyz, "true" if antialiased else "false"))
        out.write('print "atoms " + {*}.count;\n%s\n' % write)
        if tube:
            # Screen x of two opposite atoms of the first ring, in the
            # picture's pixels (the antialiased picture is drawn twice the
            # size): the scale at Jmol's own zoom.
            out.write("var aa = (antialiasImages ? 2 : 1);\n")
            out.write("var ppa = ({atomno=1}.sx - {atomno=%d}.sx) / aa / %.6f;\n" % (RING_ATOMS // 2 + 1, 2 * RING_RADIUS))
        for (pose, motion), row in sorted(rows.items()):
            out.write("reset;\n")
            if tube:
                out.write("var z = 100.0 * %.6f / ppa;\nzoom @z;\n%s\n" % (row["px_per_A"], write))
                out.write('print "scale %s %s " + (({atomno=1}.sx - {atomno=%d}.sx) / aa / %.6f);\n'
                          % (pose, motion, RING_ATOMS // 2 + 1, 2 * RING_RADIUS))
            out.write("%s\n%s\n" % (JMOL_TURNS[pose], write))
            step = "rotate y %d;" % TURN_PER_FRAME if motion == "turning" else ""
            out.write('var t = now();\nprint "mark start %s %s";\n' % (pose, motion))
            out.write("for (var i = 1; i <= %d; i++) { %s %s }\n" % (row["frames"], step, write))
            out.write('print "mark end %s %s " + now(t);\n' % (pose, motion))
    # The heap a 10^5-atom tube with its bonds needs, with room.
    command = pinned(["java", "-Xmx4g", "-jar", jar, "-n", "-o", "-g800x600", "-s", script], cores)
    try:
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    except OSError as error:
        fail(2, "Jmol could not start: %s" % error)
    times, scales, started, tail = {}, {}, {}, []
    atoms = 0
    try:
        for line in process.stdout:
            tail = (tail + [line])[-40:]
            words = line.split()
            if line.startswith("mark start"):
                started[(words[2], words[3])] = cpu_seconds(process.pid)
            elif line.startswith("mark end"):
                key = (words[2], words[3])
                cpu = cpu_seconds(process.pid) - started[key]
                frames = rows[key]["frames"]
                times[key] = {"ms": float(words[4]) / frames, "cpu_ms": 1e3 * cpu / frames}
            elif line.startswith("scale "):
                scales[(words[1], words[2])] = float(words[3])
            elif line.startswith("atoms "):
                atoms = int(words[1])
        status = process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        fail(1, "Jmol took longer than %d s" % timeout)
    if status != 0 or len(times) != len(rows):
        fail(1, "Jmol ended with status %d without every timing:\n%s" % (status, "".join(tail)))
    return atoms, times, scales


def jmol_report(jar, folder, ours, cores, timeout, antialiased):
    """Jmol's times per (pose, motion) on the tube and on one atom (its PNG), and the px per A it reached."""
    xyz = os.path.join(folder, "tube.xyz")
    atoms = write_xyz(xyz, ATOMS)
    jmol_atoms, jmol, scales = jmol_times(jar, folder, xyz, ours, cores, timeout, True, antialiased)
    if jmol_atoms != atoms:
        fail(1, "Jmol read %d atoms of %d" % (jmol_atoms, atoms))
    one = os.path.join(folder, "one.xyz")
    write_xyz(one, 1)
    _, png, _ = jmol_times(jar, folder, one, ours, cores, timeout, False, antialiased)
    return jmol, png, scales


def print_report(title, ours, jmol, png, scales):
    print(title)
    print("%-14s %-8s %7s | %8s %8s | %8s %8s %8s %8s | %6s %6s"
          % ("pose", "motion", "px/A", "ours", "ours cpu", "Jmol", "Jmol cpu", "PNG", "PNG cpu", "wall", "cpu"))
    for key in sorted(ours):
        o, j, p = ours[key], jmol[key], png[key]
        wall = j["ms"] - p["ms"]
        cpu = j["cpu_ms"] - p["cpu_ms"]
        ratio = lambda a, b: "%6.2f" % (a / b) if b > 0 else "     -"
        print("%-14s %-8s %7.3f | %8.1f %8.1f | %8.1f %8.1f %8.1f %8.1f | %s %s"
              % (key[0], key[1], o["px_per_A"], o["ms"], o["cpu_ms"], wall, cpu, p["ms"], p["cpu_ms"],
                 ratio(o["ms"], wall), ratio(o["cpu_ms"], cpu)))
        reached = scales.get(key)
        if reached is not None and abs(reached - o["px_per_A"]) > 0.02 * o["px_per_A"]:
            print("  (Jmol's scale came to %.3f px/A)" % reached)
    print("ratios: ours over Jmol's less its PNG")


def load_averages():
    return "%.1f %.1f %.1f" % os.getloadavg()


def main():
    parser = argparse.ArgumentParser(description="Our frame times over Jmol's per pose on the same tube.")
    parser.add_argument("--build", default="build", help="build folder (default build)")
    parser.add_argument("--cores", default="", help="pin both programs to these cores, as taskset -c takes them (0,1)")
    parser.add_argument("--timeout", type=int, default=1800, help="seconds each program may take")
    parser.add_argument("--antialiased", action="store_true",
                        help="also compare with Jmol's antialiased pictures (four times the pixels)")
    args = parser.parse_args()

    jar = os.environ.get("JMOLDATA_JAR", "/usr/share/jmol/JmolData.jar")
    if not os.path.isfile(jar):
        fail(2, "no Jmol at %s: install the Debian package jmol (scripts/deps) or set JMOLDATA_JAR" % jar)
    if shutil.which("java") is None:
        fail(2, "no java: install a Java runtime (Debian package default-jre-headless)")
    if args.cores and shutil.which("taskset") is None:
        fail(2, "no taskset (Debian package util-linux)")
    bench = os.path.join(args.build, "bench", "scene_frame_bench")
    if not os.access(bench, os.X_OK):
        fail(2, "no %s: build the benchmarks first" % bench)

    load_before = load_averages()
    ours = our_rows(bench, args.cores, args.timeout)
    with tempfile.TemporaryDirectory(prefix="jmol_frame_ratio.") as folder:
        equal = jmol_report(jar, folder, ours, args.cores, args.timeout, False)
        antialiased = jmol_report(jar, folder, ours, args.cores, args.timeout, True) if args.antialiased else None
    load_after = load_averages()

    print("tube of %d atoms, 800 x 600, orthographic, balls and cylinders%s"
          % (ATOMS, ", both pinned to cores " + args.cores if args.cores else ""))
    print("Jmol's times less those of the same pictures of one atom (its PNG); ms per frame or picture")
    print_report("Equal pixels: Jmol draws the 800 x 600 pixels we draw (antialiasImages false)", ours, *equal)
    if antialiased:
        print()
        print_report("Antialiased: Jmol draws 1600 x 1200 pixels, four times ours, for each 800 x 600 picture",
                     ours, *antialiased)
    print("load averages (1, 5, 15 min): %s before, %s after" % (load_before, load_after))


if __name__ == "__main__":
    main()
