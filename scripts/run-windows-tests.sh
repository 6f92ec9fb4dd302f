#!/usr/bin/env bash
# Cross-builds talvorin.exe, cnfnview.exe and the tests with mingw-w64, runs
# the tests under wine, then runs the Windows and the Linux build on two
# copies of a board (default: the example board) and requires the same
# console output, exit status and files, byte for byte; and the same of
# cnfnview on the menu written (through a pipe and as HTML).
#
#   scripts/run-windows-tests.sh [board-folder]
#
# The board folder holds TALVORIN.CFG; each build runs there, first with /B
# (the database is built), then without (the old CNFN file is backed up),
# and once more with /B on a copy where no file may grow past 4 KiB.
set -euo pipefail
cd "$(dirname "$0")/.."
board="${1:-examples/board}"

bash scripts/install-deps.sh --only cmake ninja-build g++ make libgtest-dev googletest \
  g++-mingw-w64-x86-64 wine wine64

# A wine prefix of its own, so nothing of the user's is touched.
export WINEPREFIX="$PWD/build/windows/wineprefix"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true

bash scripts/configure-preset.sh windows
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows

# The zip a Windows sysop unpacks: the programs, its README.txt and the
# example board, which the unpacked program must run on.
rm -f build/windows/talvorin-*-windows-x64.zip
(cd build/windows && cpack -G ZIP >/dev/null)
zip_file=$(ls build/windows/talvorin-*-windows-x64.zip)
unpacked="run/windows-zip"
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "../../$zip_file")
top="$unpacked/$(basename "$zip_file" .zip)"
for f in talvorin.exe cnfnview.exe README.txt example/TALVORIN.CFG example/PCB/PCBOARD.DAT; do
  [ -f "$top/$f" ] || { echo "the zip lacks $f" >&2; exit 1; }
done
# Its README.txt is the Windows one: text with DOS line ends on every line,
# the version filled in, naming the program, the example folder and the Task
# Scheduler, and nothing of Debian's tools or Markdown's pictures.
readme="$top/README.txt"
version=$(basename "$zip_file" -windows-x64.zip)
version=${version#talvorin-}
readme_faults=()
grep -q "^TALVORIN $version for 64-bit Windows"$'\r$' "$readme" || readme_faults+=("no title with the version")
grep -q 'talvorin\.exe' "$readme" || readme_faults+=("talvorin.exe not named")
grep -q 'cnfnview\.exe' "$readme" || readme_faults+=("cnfnview.exe not named")
grep -q '^  example\\ ' "$readme" || readme_faults+=("the example folder not named")
grep -q 'schtasks /create .*/sc minute' "$readme" || readme_faults+=("no Task Scheduler line")
if grep -n -i 'apt-get\|sudo \|man talvorin\|scripts/\|!\[\|@[A-Z_]\+@' "$readme" >&2; then
  readme_faults+=("Linux commands, a picture or a placeholder (the lines above)")
fi
if grep -n -v $'\r$' "$readme" >&2; then readme_faults+=("lines without CR LF (above)"); fi
if [ ${#readme_faults[@]} -gt 0 ]; then
  printf "the zip's README.txt: %s\n" "${readme_faults[@]}" >&2
  exit 1
fi
(cd "$top/example" && wine ../talvorin.exe TALVORIN.CFG /B >../run.out 2>&1) ||
  { echo "the unpacked talvorin.exe failed on its example board:" >&2; cat "$top/run.out" >&2; exit 1; }
cmp "$top/example/PCB/GEN/CNFN" examples/expected/CNFN
# Then the options: with the menu up to date, --if-changed and --check write
# nothing, and the check, started from another folder, finds the board
# through the DRIVE line taken from the configuration file's folder.
tree_of() { (cd "$top/example" && find . -printf '%p %s %T@\n' | sort); }
before=$(tree_of)
(cd "$top/example" && wine ../talvorin.exe --if-changed TALVORIN.CFG >../if-changed.out 2>&1) ||
  { echo "talvorin.exe --if-changed failed:" >&2; cat "$top/if-changed.out" >&2; exit 1; }
[ ! -s "$top/if-changed.out" ] || { echo "--if-changed ran:" >&2; cat "$top/if-changed.out" >&2; exit 1; }
(cd "$top" && wine ./talvorin.exe --check example/TALVORIN.CFG >check.out 2>check.err) ||
  { echo "talvorin.exe --check failed:" >&2; cat "$top/check.out" "$top/check.err" >&2; exit 1; }
grep -q 'result: a run now ends "Done!"' "$top/check.out" && [ ! -s "$top/check.err" ] ||
  { echo "talvorin.exe --check:" >&2; cat "$top/check.out" "$top/check.err" >&2; exit 1; }
[ "$before" = "$(tree_of)" ] || { echo "--if-changed or --check wrote on the board" >&2; exit 1; }
touch "$top/example/PCB/CNAMES.@@@"
(cd "$top/example" && wine ../talvorin.exe --if-changed TALVORIN.CFG >../if-changed.out 2>&1)
grep -q 'Building' "$top/if-changed.out" ||
  { echo "--if-changed did not rebuild:" >&2; cat "$top/if-changed.out" >&2; exit 1; }
cmp "$top/example/PCB/GEN/CNFN" examples/expected/CNFN
# The Task Scheduler line of README.txt, as written: the program as
# C:\TALVORIN\talvorin.exe, README.txt's own TALVORIN.CFG on a DOSBox board at
# C:\DOSBox\c (wine's C: is the prefix's drive_c), the task's command run
# from another folder; then the same with a blank in the configuration's
# path, quoted as README.txt says.
task=$(sed -n 's/^ *schtasks \/create .*\/tr "\(.*\)"\r$/\1/p' "$readme")
[ -n "$task" ] || { echo "README.txt: no schtasks /tr command" >&2; exit 1; }
drive_c="$WINEPREFIX/drive_c"
rm -rf "$drive_c/TALVORIN" "$drive_c/DOSBox" "$drive_c/My Board"
mkdir -p "$drive_c/TALVORIN"
cp "$top/talvorin.exe" "$drive_c/TALVORIN/"
scheduled_board() {  # host folder of drive C:, its Windows name
  mkdir -p "$1/PCB/TALVORIN" "$1/PCB/GEN"
  cp examples/board/PCB/PCBOARD.DAT examples/board/PCB/CNAMES.@@@ "$1/PCB/"
  # README.txt's lines, with the board's own drive folder.
  sed -n '/^  DRIVEC=C:\\DOSBox\\c\r$/,/^  BBSNAME=/p' "$readme" | sed 's/^  //' |
    sed "s|^DRIVEC=.*|DRIVEC=${2//\\/\\\\}\r|" >"$1/PCB/TALVORIN.CFG"
  grep -q '^CNFN=C:\\PCB\\GEN\\CNFN' "$1/PCB/TALVORIN.CFG" ||
    { echo "README.txt: no TALVORIN.CFG of a DOSBox board" >&2; exit 1; }
}
top_path=$(cd "$top" && pwd)
# The command line goes to the program as the task gives it, through a
# batch file: wine's cmd /c would quote its quotes again.
run_task() {  # the task's command; the folder it is run from
  printf '@%s\r\n' "$1" >"$drive_c/TALVORIN/task.bat"
  (cd "$2" && wine cmd /c 'C:\TALVORIN\task.bat' >"$top_path/task.out" 2>"$top_path/task.err") || true
}
for variant in plain blank; do
  command="$task"
  cnames="$drive_c/DOSBox/c/PCB/CNAMES.@@@"
  if [ "$variant" = plain ]; then
    scheduled_board "$drive_c/DOSBox/c" 'C:\DOSBox\c'
  else
    scheduled_board "$drive_c/My Board" 'C:\My Board'
    command=${command//C:\\DOSBox\\c\\PCB\\TALVORIN.CFG/\"C:\\My Board\\PCB\\TALVORIN.CFG\"}
    cnames="$drive_c/My Board/PCB/CNAMES.@@@"
  fi
  run_task "$command" "$top"
  grep -q $'\r\nDone!' "$top/task.out" && [ ! -s "$top/task.err" ] ||
    { echo "the Task Scheduler line ($variant): no menu" >&2; cat "$top/task.out" "$top/task.err" >&2; exit 1; }
  run_task "$command" /
  [ ! -s "$top/task.out" ] && [ ! -s "$top/task.err" ] ||
    { echo "the Task Scheduler line ($variant): not silent when up to date" >&2; cat "$top/task.out" "$top/task.err" >&2; exit 1; }
  printf '\x01' | dd of="$cnames" bs=1 seek=200 conv=notrunc status=none
  run_task "$command" "$top"
  grep -q 'Building' "$top/task.out" ||
    { echo "the Task Scheduler line ($variant): no rebuild" >&2; cat "$top/task.out" "$top/task.err" >&2; exit 1; }
done
rm -rf "$drive_c/TALVORIN" "$drive_c/DOSBox" "$drive_c/My Board"
echo "Windows zip: ${zip_file##*/}, its program runs on its example board, with --check and --if-changed, and the Task Scheduler line"

bash scripts/configure-preset.sh release >/dev/null
cmake --build --preset release -j "$(nproc)" --target talvorin cnfnview

if [ ! -f "$board/TALVORIN.CFG" ]; then
  echo "no board at $board (no TALVORIN.CFG there)" >&2
  exit 1
fi

# Runs one build on a fresh copy of the board. Before the second run every
# file gets one old time stamp, which the backup must carry over exactly:
# an odd second and a fraction, finer than DOS's two seconds, as fine as
# Windows' 100 ns.
old_stamp="1996-07-04 13:45:31.1234567"
run_board() {
  local name="$1"
  shift
  local folder="run/windows-compare/$name"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp -r "$board/." "$folder/tree"
  (
    cd "$folder/tree"
    set +e
    "$@" TALVORIN.CFG /B >../first.out 2>../first.err
    echo $? >../first.status
    find . -type f -exec touch -d "$old_stamp" {} +
    "$@" TALVORIN.CFG >../second.out 2>../second.err
    echo $? >../second.status
    find . -iname '*.BAK' -type f -printf '%p %TY-%Tm-%Td %TH:%TM:%.10TS\n' | sort >../backups
  )
}

# A disk that fills up: every file is limited to 4 KiB, which the database
# outgrows. Both builds must end alike, with the DOS number of a full disk.
# A wineserver of its own is started first, outside the limit, since it
# writes files too: once the last one has ended, one that waits 5 seconds.
run_full_disk() {
  local name="$1"
  shift
  local folder="run/windows-compare/$name"
  rm -rf "$folder/full"
  cp -r "$board/." "$folder/full"
  (
    cd "$folder/full"
    trap '' XFSZ
    ulimit -f 4
    set +e
    "$@" TALVORIN.CFG /B >../full.out 2>../full.err
    echo $? >../full.status
  )
}

# cnfnview on the menu that the Linux build wrote, found through the
# board's configuration file.
view_menu() {
  local name="$1"
  shift
  (
    cd run/windows-compare/linux/tree
    set +e
    "$@" --config TALVORIN.CFG >"../../$name/view.out" 2>"../../$name/view.err"
    echo $? >"../../$name/view.status"
    "$@" --config TALVORIN.CFG --html "../../$name/view.html" 2>>"../../$name/view.err"
    echo $? >>"../../$name/view.status"
  )
}

linux_binary="$PWD/build/release/talvorin"
windows_binary="$PWD/build/windows/talvorin.exe"
run_board linux "$linux_binary"
run_board windows wine "$windows_binary"
view_menu linux "$PWD/build/release/cnfnview"
view_menu windows wine "$PWD/build/windows/cnfnview.exe"
run_full_disk linux "$linux_binary"
wineserver -w
wineserver -p5
run_full_disk windows wine "$windows_binary"

failed=0
for file in first.out first.status second.out second.status backups full.out full.status \
    view.out view.status view.html; do
  if ! cmp -s "run/windows-compare/linux/$file" "run/windows-compare/windows/$file"; then
    echo "differs: $file" >&2
    failed=1
  fi
done
# The record of the last run holds what each host knows the files by, which
# differs from host to host.
for tree in tree full; do
  if ! diff -r -x TALVORIN.RUN "run/windows-compare/linux/$tree" "run/windows-compare/windows/$tree" >&2; then
    failed=1
  fi
done
if ! grep -q "#000039\|#39\." run/windows-compare/windows/full.out; then
  echo "windows: a full disk did not give 39:" >&2
  cat run/windows-compare/windows/full.out >&2
  failed=1
fi

# Both runs must succeed, or there is little to compare, and say nothing on
# standard error.
for name in linux windows; do
  if [ "$(cat "run/windows-compare/$name/view.status")" != "$(printf '0\n0')" ]; then
    echo "$name: cnfnview failed:" >&2
    cat "run/windows-compare/$name/view.err" >&2
    failed=1
  fi
  for run in first second; do
    if [ "$(cat "run/windows-compare/$name/$run.status")" != 0 ]; then
      echo "$name: the $run run failed:" >&2
      cat "run/windows-compare/$name/$run.out" "run/windows-compare/$name/$run.err" >&2
      echo >&2
      failed=1
    elif [ -s "run/windows-compare/$name/$run.err" ]; then
      echo "$name: the $run run succeeded but wrote on standard error:" >&2
      cat "run/windows-compare/$name/$run.err" >&2
      failed=1
    fi
  done
done

# The backup carries the time of the file it was copied from.
for name in linux windows; do
  backups="run/windows-compare/$name/backups"
  if [ ! -s "$backups" ] || grep -v " $old_stamp\$" "$backups" >&2; then
    echo "$name: no backup, or one without the time stamp of its source" >&2
    failed=1
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "the Windows build failed its comparison with the Linux build on $board" >&2
  exit 1
fi
echo "Windows build: tests passed; same output and files as the Linux build on $board"
