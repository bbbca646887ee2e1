#!/usr/bin/env bash
# Lists every file and network system call of a headless session (the replay tool through a few
# exercises and the end prompt) that the dynamic loader did not make. With the clock fixed there
# must be none; with the real clock the C library reads the time zone (/etc/localtime) to tell
# the local time of day that seeds the exercises, and nothing else.
#   usage: bench/strace.sh [REPLAY]   (default: build/release/host/headless/factor-drill-replay)
set -euo pipefail
cd "$(dirname "$0")/.."
replay=${1:-build/release/host/headless/factor-drill-replay}
keys=(4 3 {Enter} x x x x x x 9 1 1 {Enter} x x 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the loader opens: its cache, its preload list and the libraries that ldd names.
libs=$(ldd "$replay" | awk '$3 ~ /^\// {print $3} $1 ~ /^\// {print $1}')
status=0
for clock in fixed real; do
  args=()
  [ "$clock" = fixed ] && args=(--clock 100)
  strace -f -qq -e trace=%file,%network -o "$work/trace" "$replay" "${args[@]}" "${keys[@]}" \
    >/dev/null
  # The exec itself and the status of an already open descriptor (an empty path) open nothing.
  grep -vE '^[0-9]+ +(execve\(|newfstatat\([0-9]+, "")' "$work/trace" >"$work/calls" || true
  others=$(grep -vF -e /etc/ld.so.cache -e /etc/ld.so.preload $(printf -- '-e %s ' $libs) \
           "$work/calls" || true)
  net='socket|socketpair|bind|listen|accept4?|connect|get(sock|peer)name|[gs]etsockopt|shutdown'
  network=$(grep -cE "^[0-9]+ +($net|sendto|recvfrom|sendm?msg|recvm?msg)\(" "$work/trace" || true)
  echo "clock $clock: $(wc -l <"$work/calls") calls on paths, $network on the network; beyond the" \
       "loader's:"
  if [ -n "$others" ]; then echo "$others" | sed -E 's/^[0-9]+ +/  /'; else echo "  none"; fi
  # With the real clock only the time zone may be read.
  unexpected=$others
  [ "$clock" = real ] && unexpected=$(echo "$others" | grep -vF '"/etc/localtime"' || true)
  if [ "$network" -ne 0 ] || [ -n "$unexpected" ]; then status=1; fi
done
exit $status
