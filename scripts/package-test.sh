#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (--pedantic too), installs
# it, checks that its programs are hardened, runs the installed program on a
# copy of the installed example board, checks the systemd units and runs the
# service's command line on another copy, opens its man page, and removes the
# package again, checking that nothing is left in /usr.
# Needs root or sudo (it installs the package on this machine).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
bash scripts/install-deps.sh lintian man-db groff-base systemd
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

bash scripts/configure-preset.sh release >/dev/null
cmake --build --preset release -j "$(nproc)"
rm -f build/release/talvorin_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build/release/talvorin_*_amd64.deb)
echo "package: ${deb##*/}"

bash scripts/check-man-pages.sh
lintian --pedantic --fail-on error,warning,pedantic "$deb"

if dpkg-query -W talvorin >/dev/null 2>&1; then
  echo "talvorin is installed already; remove it first" >&2; exit 1
fi
$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
mapfile -t installed < <(dpkg -L talvorin)
# Hardened programs: position-independent, with full RELRO (every dynamic
# link resolved at start, then read-only).
for program in /usr/bin/talvorin /usr/bin/cnfnview; do
  dynamic=$(readelf -d "$program")
  segments=$(readelf -lW "$program")
  if ! grep -q 'BIND_NOW' <<<"$dynamic" || ! grep -q 'FLAGS_1.* PIE' <<<"$dynamic" ||
      ! grep -q 'GNU_RELRO' <<<"$segments"; then
    echo "$program is not position-independent with full RELRO:" >&2
    echo "$dynamic" "$segments" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r /usr/share/doc/talvorin/examples/board "$work/board"
cd "$work/board"
status=0
output=$(talvorin TALVORIN.CFG /B 2>"$work/stderr") || status=$?
[ "$status" -eq 0 ] || { echo "talvorin exited with $status" >&2; exit 1; }
case "$output" in *$'\r\nDone!'*) ;; *) echo "no Done!: $output" >&2; exit 1;; esac
[ ! -s "$work/stderr" ] || { echo "standard error not empty:" >&2; cat "$work/stderr" >&2; exit 1; }
cmp PCB/GEN/CNFN "$source_dir/examples/expected/CNFN"
MANPAGER=cat man talvorin | grep -q 'write the conference join menu'
cd "$source_dir"

# The units as systemd reads them, for an instance such as the sysop names.
units=/usr/lib/systemd/system
cp -r /usr/share/doc/talvorin/examples/board "$work/site"
config="$work/site/TALVORIN.CFG"
instance=$(systemd-escape --path "$config")
mkdir "$work/units"
for unit in service timer; do ln -s "$units/talvorin@.$unit" "$work/units/talvorin@$instance.$unit"; done
systemd-analyze verify --man=no "$work/units/talvorin@$instance.service" \
  "$work/units/talvorin@$instance.timer"
# The service's command line as systemd makes it: %f is the instance
# unescaped with a / before it, $$ a $ and %% a %.
line=$(sed -n 's/^ExecStart=//p' "$units/talvorin@.service")
path="/$(systemd-escape --unescape --path "$instance")"
line=${line//%f/$path}
line=${line//%%/%}
line=${line//\$\$/\$}
tree() { (cd "$work/site" && find . -printf '%p %s %T@\n' | sort); }
run_service() { (cd / && eval "$line") >"$work/service.out" 2>"$work/service.err"; }
run_service
grep -q $'\r\nDone!' "$work/service.out" || { echo "service: no Done!" >&2; exit 1; }
[ ! -s "$work/service.err" ] || { cat "$work/service.err" >&2; exit 1; }
cmp "$work/site/PCB/GEN/CNFN" "$source_dir/examples/expected/CNFN"
before=$(tree)
run_service
[ ! -s "$work/service.out" ] && [ ! -s "$work/service.err" ] || { echo "service: not silent" >&2; exit 1; }
[ "$before" = "$(tree)" ] || { echo "service: wrote although nothing changed" >&2; exit 1; }
# PCBoard's setup renames a conference: the next run rebuilds the menu.
sleep 0.1
sed -i 's/Support/Helpers/' "$work/site/PCB/CNAMES.@@@"
run_service
grep -q 'Building' "$work/service.out" || { echo "service: no rebuild" >&2; exit 1; }
grep -q 'Helpers' "$work/site/PCB/GEN/CNFN" || { echo "service: menu not rebuilt" >&2; exit 1; }
cmp "$work/site/PCB/GEN/CNFN.BAK" "$source_dir/examples/expected/CNFN"
# The cron line, as the example file and README.md write it, on a board of
# its own in place of /srv/bbs: once it runs, then it writes nothing.
cron=$(grep -v '^#' /usr/share/doc/talvorin/examples/talvorin.cron | grep .)
grep -qF "    $cron" "$source_dir/README.md" || { echo "README.md lacks the cron line: $cron" >&2; exit 1; }
cp -r /usr/share/doc/talvorin/examples/board "$work/cron-site"
command=$(echo "$cron" | cut -d' ' -f7-)
command=${command//\/srv\/bbs/$work/cron-site}
run_cron() { (cd / && eval "$command") 2>"$work/cron.err"; }
run_cron
[ ! -s "$work/cron.err" ] && cmp "$work/cron-site/PCB/GEN/CNFN" "$source_dir/examples/expected/CNFN" ||
  { echo "cron line: no menu" >&2; cat "$work/cron.err" >&2; exit 1; }
before=$( (cd "$work/cron-site" && find . -printf '%p %s %T@\n' | sort) )
run_cron
[ ! -s "$work/cron.err" ] && [ "$before" = "$( (cd "$work/cron-site" && find . -printf '%p %s %T@\n' | sort) )" ] ||
  { echo "cron line: wrote although nothing changed" >&2; exit 1; }

$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q talvorin >/dev/null
left=()
for path in "${installed[@]}"; do
  case "$path" in /usr/*) ;; *) continue;; esac
  # Directories that other packages share (/usr/bin, /usr/share/man/man1) stay.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == *talvorin* ]]; }; then left+=("$path"); fi
done
if [ ${#left[@]} -gt 0 ]; then printf 'left after removal: %s\n' "${left[@]}" >&2; exit 1; fi
echo "package test: built, lintian clean (--pedantic too), installed, hardened, ran the example board, the service and the cron line, removed"
