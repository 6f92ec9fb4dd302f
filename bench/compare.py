#!/usr/bin/python3
"""Runs two builds of the program on the same boards and configurations and
compares everything they leave: exit status, console output, and every file
of the board's directory byte for byte.

    bench/compare.py OLD_PROGRAM NEW_PROGRAM MAKE_BOARD [--work DIR] [--large]

Each case copies a fresh board, then runs the full run with /B, the display
run alone (over the database and the CNFN file the first left) and a second
full run, as a sysop's runs would follow each other. --large adds the
65,536-conference board. A speed change must leave every output as it was.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys

# Conferences with what the ordinary generated ones lack: lower-case and
# equal names, a NUL inside a name, high bytes, flags other than 0 and 1,
# the main board's own file list, no file list, extreme security levels.
SPECIAL = """\
[conference 0]
conf_name = Main Board
pub_conf = 1
req_sec = -99
dir_lst = C:\\PCB\\DIR.LST
[conference 3]
conf_name = main board
dir_lst = "  C:\\PCB\\DIR.LST  "
[conference 4]
conf_name = MAIN BOARD
echo_mail = 1
pub_conf = 89
req_sec = 999
[conference 5]
conf_name = ab%00cdef
priv_upld = 255
dir_lst =
[conference 6]
conf_name = %B3%C4 Box %FF
req_sec = 50
dir_lst = C:\\PCB\\DIR.LST
[conference 7]
conf_name = 14 characters
req_sec = 51
[conference 8]
conf_name = "  lead blanks"
req_sec = -1
"""

CONFIGS = {
    "colours": "BBSNAME=Harbour Light BBS\nFRAMECOLOR=@X09\nBBSNAMECOLOR=@X0F\n"
               "NUMBCOLOR=@X0B\nNAMECOLOR=@X0E\nLEGENDCOLOR=@X0A\nBRACKETCOLOR=@X03\n",
    "number-down": "BBSNAME=Plain\nSORT=1\nLIST=V\n",
    "number-colours-maxsec": "SORT=1\nMAXSEC=50\nNAMECOLOR=@X0E\nNUMBCOLOR=@X0B\n",
    "negative-maxsec": "MAXSEC=-5\nLIST=v\n",
    "short-codes-subdir": "CONFDBF=DB\\\nSORT=0\nLIST=V\nFRAMECOLOR=@X1\n"
                          "LEGENDCOLOR=@X\nBBSNAME=\n",
}

BOARDS = {
    "one": "[cnames]\ngenerate = 1\n",
    "special-37": "[cnames]\ngenerate = 37\n" + SPECIAL,
    "special-4096": "[cnames]\ngenerate = 4096\n" + SPECIAL,
    # The file ends inside conference 40 of 50.
    "short-file": "highest_conf = 49\n[cnames]\ngenerate = 45\nlength = 22000\n" + SPECIAL,
    # A security level that does not fit its field.
    "too-wide": "[cnames]\ngenerate = 20\n[conference 9]\nreq_sec = 1000\n",
}
LARGE = {"generate-65536": "[cnames]\ngenerate = 65536\n" + SPECIAL}


def make_board(maker, work, name, body, config):
    directory = os.path.join(work, name)
    if os.path.isdir(directory):
        shutil.rmtree(directory)
    os.makedirs(directory)
    description = directory + ".desc"
    with open(description, "w") as f:
        # A body begins with further [pcboard] lines, if any.
        f.write("[pcboard]\ncnames = CNAMES\n" + body)
        f.write("[text TALVORIN.CFG]\nPCBOARD=PCBOARD.DAT\nCNFN=CNFN\n" + config)
    subprocess.run([maker, description, directory], check=True, stdout=subprocess.DEVNULL)
    if "CONFDBF=DB" in config:
        os.makedirs(os.path.join(directory, "DB"))
    return directory


def run_all(program, directory):
    """The console output and exit status of the three runs."""
    results = []
    for argv in ([program, "TALVORIN.CFG", "/B"], [program, "TALVORIN.CFG"],
                 [program, "TALVORIN.CFG", "/B"]):
        done = subprocess.run(argv, cwd=directory, capture_output=True)
        results.append((done.returncode, done.stdout, done.stderr))
    return results


def same_tree(a, b):
    """Differences between two directories, files compared byte for byte."""
    differences = []
    compared = filecmp.dircmp(a, b)
    differences += [f"only in old: {n}" for n in compared.left_only]
    differences += [f"only in new: {n}" for n in compared.right_only]
    for name in compared.common_files:
        if not filecmp.cmp(os.path.join(a, name), os.path.join(b, name), shallow=False):
            differences.append(f"differs: {name}")
    for name in compared.common_dirs:
        differences += same_tree(os.path.join(a, name), os.path.join(b, name))
    return differences


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("make_board")
    parser.add_argument("--work", default="build/compare")
    parser.add_argument("--large", action="store_true")
    args = parser.parse_args()
    boards = dict(BOARDS, **(LARGE if args.large else {}))
    failures = 0
    for board, body in boards.items():
        for config_name, config in CONFIGS.items():
            case = f"{board}.{config_name}"
            outputs = []
            directories = []
            for side, program in (("old", args.old), ("new", args.new)):
                directory = make_board(args.make_board, args.work, f"{case}.{side}", body, config)
                outputs.append(run_all(os.path.abspath(program), directory))
                directories.append(directory)
            problems = same_tree(*directories)
            for index, what in enumerate(("exit status", "standard output", "standard error")):
                if [r[index] for r in outputs[0]] != [r[index] for r in outputs[1]]:
                    problems.append(f"{what} differs")
            status = "same" if not problems else "DIFFERENT: " + "; ".join(problems)
            print(f"{case:45} exits {[r[0] for r in outputs[1]]} {status}")
            failures += bool(problems)
            if not problems:
                for directory in directories:
                    shutil.rmtree(directory)
    print("all outputs the same" if failures == 0 else f"{failures} cases differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
