#!/usr/bin/python3
"""Measures the program on boards of 100, 4,096 and 65,536 conferences.

For each board it runs, side by side: the full run with /B, the display run
alone (the database already built), the floor of each (bench/floor.cc: the
bytes that run moves, read and written with plain system calls of 1 MiB, and
of 64 KiB) and `cp` of the CNAMES record file, which is what merely moving
the input bytes once costs. The commands take turns, round after round. It
prints the median wall time of each, each run's ratio to its floor (median
and spread of the rounds' ratios), the ratio to the cp, system calls, bytes
moved by system calls, peak resident memory, peak heap and stack (valgrind
massif --stacks=yes) and instructions per conference (callgrind), then
checks the targets on the largest board and ends with one summary line.

Run through bench/run.sh, which builds the program and the board maker.
"""

import argparse
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = (100, 4096, 65536)
KIB = 1024
MIB = 1024 * 1024
CONFIG = "TALVORIN.CFG"
CNAMES = "CNAMES.@@@"
COPY = "CNAMES.CPY"


def fail(message):
    sys.exit("bench: " + message)


def spawn(argv, cwd):
    """Runs argv in cwd with its output thrown away; gives (exit status,
    seconds)."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        status = subprocess.call(argv, cwd=cwd, stdout=null, stderr=null, close_fds=False)
        return status, time.perf_counter() - start


def peak_resident(argv, cwd):
    """Peak resident KiB of argv, through GNU time: a child that Python
    forked would count Python's own pages."""
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run(["/usr/bin/time", "-o", out.name, "-f", "%M"] + argv, cwd=cwd, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(out.read().split()[-1])


# The floors' calls: 1 MiB (the floor the targets are measured against) and
# 64 KiB, the size of the program's own buffers.
FLOOR_CHUNKS = {"floor": "1024", "floor64": "64"}
RUNS = ("full", "display")


class Board:
    def __init__(self, directory, conferences, program, floor=None):
        self.directory = directory
        self.conferences = conferences
        self.commands = {
            "full": [program, CONFIG, "/B"],
            "display": [program, CONFIG],
            "cp": [shutil.which("cp") or fail("no cp"), CNAMES, COPY],
        }
        # The floor commands are timed only, not traced or measured.
        self.floors = {}
        if floor:
            for prefix, chunk in FLOOR_CHUNKS.items():
                for run in RUNS:
                    self.floors[f"{prefix}-{run}"] = [floor, run, ".", chunk]

    def run(self, name):
        if name in self.floors:
            # The names the floor writes are free, as the run's are.
            for leftover in os.listdir(self.directory):
                if leftover.startswith("FLOOR."):
                    os.remove(os.path.join(self.directory, leftover))
            status, seconds = spawn(self.floors[name], self.directory)
        else:
            status, seconds = spawn(self.commands[name], self.directory)
        if status != 0:
            fail(f"{name} run on {self.conferences} conferences ended with {status}")
        return seconds

    def size_of(self, name):
        return os.path.getsize(os.path.join(self.directory, name))


# The board: conferences 0 to n - 1 with the fixture builder's ordinary
# values (names "Conf n", so name order is not file order; every one listed),
# colours on, the database in the board's directory.
DESCRIPTION = """\
[pcboard]
cnames = CNAMES
[cnames]
generate = {conferences}
[text TALVORIN.CFG]
PCBOARD=PCBOARD.DAT
CNFN=CNFN
BBSNAME=The Benchmark Board
FRAMECOLOR=@X09
BBSNAMECOLOR=@X0F
NUMBCOLOR=@X0B
NAMECOLOR=@X0E
LEGENDCOLOR=@X0A
BRACKETCOLOR=@X03
"""


def make_board(maker, directory, conferences):
    if os.path.isdir(directory):
        shutil.rmtree(directory)
    os.makedirs(directory)
    description = directory + ".desc"
    with open(description, "w") as f:
        f.write(DESCRIPTION.format(conferences=conferences))
    subprocess.run([maker, description, directory], check=True, stdout=subprocess.DEVNULL)


def round_times(board, runs, warmup):
    """Interleaves the commands, each run beside its floors, so that drift
    of the machine touches all of them alike; gives each command's seconds,
    round by round."""
    order = []
    for run in RUNS:
        order += [f"{prefix}-{run}" for prefix in FLOOR_CHUNKS if board.floors] + [run]
    order.append("cp")
    times = {name: [] for name in order}
    for round_number in range(warmup + runs):
        for name in order:
            seconds = board.run(name)
            if round_number >= warmup:
                times[name].append(seconds)
    return times


def spread(values):
    """Median, quartiles and extremes."""
    ordered = sorted(values)
    quartiles = statistics.quantiles(ordered, n=4) if len(ordered) > 1 else ordered * 3
    return {"median": statistics.median(ordered), "q1": quartiles[0], "q3": quartiles[2],
            "min": ordered[0], "max": ordered[-1]}


def floor_ratios(times):
    """Each run's ratio to its floors, round by round, as spreads."""
    ratios = {}
    for run in RUNS:
        for prefix in FLOOR_CHUNKS:
            floor = times.get(f"{prefix}-{run}")
            if floor:
                ratios[f"{run}/{prefix}"] = spread([a / b for a, b in zip(times[run], floor)])
    return ratios


def traced(board, name, scratch, options):
    log = os.path.join(scratch, f"{name}.strace")
    argv = ["strace", "-f", "-o", log] + options + board.commands[name]
    subprocess.run(argv, cwd=board.directory, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(log, encoding="latin-1") as f:
        return f.read()


# The calls with which the build's conversion thread and the run hand work
# to each other; they grow with the blocks handed over, not with the bytes.
HANDOVER_CALLS = ("futex", "sched_yield")


def syscall_count(board, name, scratch):
    """System calls of one run, and how many of them are hand-overs
    between its threads."""
    summary = traced(board, name, scratch, ["-c"]).splitlines()
    # The columns are right-aligned under their heads, some left empty.
    head = next(line for line in summary if "calls" in line)
    end = head.index("calls") + len("calls")
    start = head.index("usecs/call") + len("usecs/call")
    handovers = 0
    for line in summary:
        if line.split() and line.split()[-1] in HANDOVER_CALLS:
            handovers += int(line[start:end])
        if line.rstrip().endswith("total"):
            return int(line[start:end]), handovers
    fail("no total in strace -c output")


MOVING_CALLS = "read,write,pread64,pwrite64,readv,writev,preadv,pwritev,sendfile,copy_file_range"
RESULT = re.compile(r"^\d+\s+(\w+)\(.*\)\s+=\s+(\d+)")


def bytes_moved(board, name, scratch):
    """Bytes that read and write system calls carried (pages of a mapped
    view are not counted: they cost no system call)."""
    log = traced(board, name, scratch, ["-e", "trace=" + MOVING_CALLS])
    total = 0
    for line in log.splitlines():
        match = RESULT.match(line)
        if match:
            total += int(match.group(2))
    return total


def massif_peak(board, name, scratch):
    out = os.path.join(scratch, f"{name}.massif")
    argv = ["valgrind", "--tool=massif", "--stacks=yes", f"--massif-out-file={out}"]
    subprocess.run(argv + board.commands[name], cwd=board.directory, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    snapshot = {}
    with open(out) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key in ("mem_heap_B", "mem_heap_extra_B", "mem_stacks_B"):
                snapshot[key] = int(value)
                if len(snapshot) == 3:
                    peak = max(peak, sum(snapshot.values()))
                    snapshot = {}
    return peak


def instructions(board, name, scratch):
    out = os.path.join(scratch, f"{name}.callgrind")
    argv = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
    subprocess.run(argv + board.commands[name], cwd=board.directory, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    fail("no total in callgrind output")


def measure(board, runs, warmup, with_valgrind):
    scratch = tempfile.mkdtemp(prefix="bench-", dir=os.path.dirname(board.directory))
    times = round_times(board, runs, warmup)
    figures = {"median": {name: statistics.median(v) for name, v in times.items()},
               "ratios": floor_ratios(times), "rss": {}, "syscalls": {}, "moved": {}, "heap": {},
               "instructions": {}, "rounds": runs}
    for name in board.commands:
        figures["rss"][name] = peak_resident(board.commands[name], board.directory)
        figures["syscalls"][name] = syscall_count(board, name, scratch)
        figures["moved"][name] = bytes_moved(board, name, scratch)
        if with_valgrind and name != "cp":
            figures["heap"][name] = massif_peak(board, name, scratch)
            figures["instructions"][name] = instructions(board, name, scratch)
    # Leave the board as a display run finds it, its database built.
    board.run("full")
    shutil.rmtree(scratch)
    return figures


def cell(value):
    return "-" if value is None else value


def ratio_cell(ratio):
    return f"{ratio['median']:.2f} ({ratio['q1']:.2f}-{ratio['q3']:.2f})"


def print_board(board, figures):
    n = board.conferences
    print(f"\n{n:,} conferences: CNAMES.@@@ {board.size_of(CNAMES):,} bytes, "
          f"CNAMES.DBF {board.size_of('CNAMES.DBF'):,} bytes, "
          f"CNFN {board.size_of('CNFN'):,} bytes")
    names = list(board.commands)
    print(f"  {'':34}" + "".join(f"{x:>18}" for x in ("full /B", "display", "cp")))

    def row(label, values):
        print(f"  {label:34}" + "".join(f"{cell(v):>18}" for v in values))

    cp = figures["median"]["cp"]
    row("median wall time, ms", [f"{figures['median'][x] * 1000:.2f}" for x in names])
    for prefix, chunk in FLOOR_CHUNKS.items():
        if f"{prefix}-full" not in figures["median"]:
            continue
        row(f"floor ({chunk} KiB calls), ms",
            [f"{figures['median'][f'{prefix}-{x}'] * 1000:.2f}" if x in RUNS else None
             for x in names])
        row(f"ratio to it, median (q1-q3)",
            [ratio_cell(figures["ratios"][f"{x}/{prefix}"]) if x in RUNS else None
             for x in names])
    row("ratio to cp", [f"{figures['median'][x] / cp:.2f}" for x in names])
    row("wall time per conference, us",
        [f"{figures['median'][x] * 1e6 / n:.3f}" for x in names])
    row("system calls", [f"{figures['syscalls'][x][0]:,}" for x in names])
    row("  of them hand-overs (futex...)", [f"{figures['syscalls'][x][1]:,}" for x in names])
    row("bytes read+written by calls", [f"{figures['moved'][x]:,}" for x in names])
    row("call budget (bytes/64 KiB + 500)",
        [f"{figures['moved'][x] // (64 * KIB) + 500:,}" for x in names])
    row("peak resident memory, KiB", [f"{figures['rss'][x]:,}" for x in names])
    heap = figures["heap"]
    row("peak heap+stack, KiB", [f"{heap[x] / KIB:,.0f}" if x in heap else None for x in names])
    ins = figures["instructions"]
    row("instructions per conference",
        [f"{ins[x] / n:,.0f}" if x in ins else None for x in names])


def drained(argv, cwd):
    """Runs argv with its standard output read from a pipe and thrown away;
    gives (exit status, seconds)."""
    start = time.perf_counter()
    with subprocess.Popen(argv, cwd=cwd, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL) as child:
        while child.stdout.read(1 << 16):
            pass
    return child.returncode, time.perf_counter() - start


def measure_viewer(board, viewer, runs):
    """cnfnview on the board's CNFN file: to one HTML page and through a pipe
    to the terminal; gives the lines to print."""
    page = os.path.join(os.path.dirname(board.directory), "cnfn.html")
    commands = {
        "to HTML": lambda: spawn([viewer, "CNFN", "--html", page], board.directory),
        "through a pipe": lambda: drained([viewer, "CNFN", "--color=always"], board.directory),
    }
    lines = [f"\ncnfnview on the CNFN file of {board.conferences:,} conferences "
             f"({board.size_of('CNFN'):,} bytes), median of {runs} runs:"]
    for name, run in commands.items():
        times = []
        for _ in range(runs + 1):
            status, seconds = run()
            if status != 0:
                fail(f"cnfnview {name} ended with {status}")
            times.append(seconds)
        lines.append(f"  {name:16} {statistics.median(times[1:]) * 1000:8.1f} ms")
    separator = b"\n" + "\u2500".encode() * 80 + b"\n"
    shown = subprocess.run([viewer, "CNFN", "--no-color"], cwd=board.directory, check=True,
                           capture_output=True).stdout
    screens = shown.count(separator) + 1
    with open(page, "rb") as f:
        html = f.read()
    lines.append(f"  {screens:,} screens; the page {len(html):,} bytes, "
                 f"{len(gzip.compress(html, 9)):,} gzipped")
    return lines


def check_targets(results):
    """The targets at the largest board; gives the lines to print."""
    largest = max(results)
    f = results[largest]
    cp = f["median"]["cp"]
    checks = []
    for run in RUNS:
        ratio = f["ratios"].get(f"{run}/floor")
        if ratio:
            checks.append((f"{run} run <= 1.25 x its floor", ratio["median"] <= 1.25,
                           f"median {ratio['median']:.2f}, quartiles {ratio['q1']:.2f} to "
                           f"{ratio['q3']:.2f}, {ratio['min']:.2f} to {ratio['max']:.2f} in "
                           f"{f['rounds']} rounds"))
    for name in ("full", "display"):
        budget = f["moved"][name] // (64 * KIB) + 500
        calls, handovers = f["syscalls"][name]
        checks.append((f"{name} run system calls but hand-overs <= bytes/64 KiB + 500",
                       calls - handovers <= budget,
                       f"{calls - handovers:,} of {budget:,} ({handovers:,} hand-overs besides)"))
        if name in f["heap"]:
            checks.append((f"{name} run peak heap+stack <= 12 MiB", f["heap"][name] <= 12 * MIB,
                           f"{f['heap'][name] / MIB:.2f} MiB"))
    middle = [n for n in results if n < largest]
    if middle:
        # Linear: a conference costs no more on the large board than on the
        # next smaller one (fixed start-up costs make the smaller dearer).
        base = max(middle)
        g = results[base]
        for name in ("full", "display"):
            per_large = f["median"][name] / largest
            per_base = g["median"][name] / base
            checks.append((f"{name} run time grows linearly ({base:,} -> {largest:,})",
                           per_large <= 1.25 * per_base,
                           f"{per_large * 1e6:.3f} vs {per_base * 1e6:.3f} us per conference"))
            if name in f["instructions"]:
                i_large = f["instructions"][name] / largest
                i_base = g["instructions"][name] / base
                checks.append((f"{name} run instructions grow linearly",
                               i_large <= 1.1 * i_base,
                               f"{i_large:,.0f} vs {i_base:,.0f} per conference"))
    return [f"  {'met ' if ok else 'MISSED'}  {label}: {detail}" for label, ok, detail in checks]


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    memory = "unknown"
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                memory = f"{int(line.split()[1]) / (1024 * 1024):.1f} GiB"
                break
    return f"{os.cpu_count()} CPUs ({model}), {memory} memory, {os.uname().sysname} " \
           f"{os.uname().release}"


def load_average():
    """Other work on the machine shows in every figure."""
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--make-board", required=True)
    parser.add_argument("--work", required=True, help="directory for the boards")
    parser.add_argument("--sizes", type=int, nargs="+", default=list(SIZES))
    parser.add_argument("--runs", type=int, default=25)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--no-valgrind", action="store_true",
                        help="leave out massif and callgrind")
    parser.add_argument("--viewer", help="cnfnview, measured on the largest board's menu")
    parser.add_argument("--floor", help="bench/floor.cc built, run beside each run")
    args = parser.parse_args()
    for tool in ["strace"] + ([] if args.no_valgrind else ["valgrind"]):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed")

    program = os.path.abspath(args.program)
    print(f"machine: {machine()}")
    print(f"load average (1, 5, 15 min) at the start: {load_average()}")
    print(f"median of {args.runs} runs each, after {args.warmup} warm-up runs, interleaved; "
          "all files in the page cache")
    results = {}
    for n in sorted(args.sizes):
        board = Board(os.path.abspath(os.path.join(args.work, f"board-{n}")), n, program,
                      os.path.abspath(args.floor) if args.floor else None)
        make_board(args.make_board, board.directory, n)
        board.run("full")  # the database the display run reads
        results[n] = measure(board, args.runs, args.warmup, not args.no_valgrind)
        print_board(board, results[n])
    largest = max(results)
    if args.viewer:
        board = Board(os.path.abspath(os.path.join(args.work, f"board-{largest}")), largest,
                      program)
        for line in measure_viewer(board, os.path.abspath(args.viewer), args.runs):
            print(line)
    print(f"\nload average at the end: {load_average()}")
    print(f"\ntargets at {largest:,} conferences:")
    for line in check_targets(results):
        print(line)
    f = results[largest]
    summary = [f"{run} run {f['median'][run] * 1000:.1f} ms" +
               (f" ({f['ratios'][run + '/floor']['median']:.2f} x its floor)"
                if f"{run}/floor" in f["ratios"] else "") for run in RUNS]
    print(f"\nsummary: {largest:,} conferences: " + ", ".join(summary) +
          f"; cp of CNAMES.@@@ {f['median']['cp'] * 1000:.1f} ms")


if __name__ == "__main__":
    main()
