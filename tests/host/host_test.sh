#!/usr/bin/env bash
# The real host `qvx` loading the real libqvx.so from a staged module folder, as
# a user starts it, in a real X server (Xvfb) with a window manager (openbox)
# deciding the stacking and focus of its windows, acted on with real input
# (xdotool). Message boxes are read the way a Windows user copies them: Ctrl+C
# puts their text on the clipboard (read back with xclip). The tool reaches a
# demo catalogue on a free port through the proxy setting of config\qvx.ini.
#
#   host_test.sh BIN_DIR CATALOG_DEMO SCENARIO
#
# Scenarios: creo-running, catalogue-error, start-after-creo-closed,
# loading-notice-above-search, maindlg-twice.
set -euo pipefail

bin=$1 catalog_demo=$2 scenario=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
# Sanitizer builds only: leaks of the system libraries are not ours.
export LSAN_OPTIONS="suppressions=$root/tests/host/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$(mktemp -d)
pids=()
source "$root/tests/host/host_common.sh"

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

start_display() {
  unset QT_QPA_PLATFORM
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  start_display_with_window_manager 1280x800
}

stage() {
  "$root/scripts/stage-module" "$bin" "$work/module" "$work/creo" "${port:-9}"
  config_pro="$work/creo/Work/config.pro"
}

# A process named xtop.exe, as Creo runs.
start_creo() {
  cp /bin/sleep "$work/xtop.exe"
  "$work/xtop.exe" 600 &
  creo_pid=$!
  pids+=($creo_pid)
}

stop_creo() {
  kill "$creo_pid"
  wait "$creo_pid" 2>/dev/null || true
}

start_twice() {
  "$work/module/qvx-twice" >"$work/twice.out" 2>"$work/twice.log" &
  qvx_pid=$!
  pids+=($qvx_pid)
}

start_qvx() {
  "$work/module/qvx" >"$work/qvx.log" 2>&1 &
  qvx_pid=$!
  pids+=($qvx_pid)
}

# Another visible window of qvx than $1, waiting up to 30 s.
other_window() {
  local id
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --pid "$qvx_pid" 2>/dev/null); do
      [ "$id" != "$1" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  fail "no window of qvx besides $1 appeared"
}

# Where window $1 is in the window manager's stacking order (1 at the bottom);
# nothing when the manager does not list it.
stacking_place() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr -s ', ' '\n' |
    grep -nix "$(printf '0x%x' "$1")" | cut -d: -f1
}

# Window $1 is mapped and the window manager stacks it above window $2.
expect_stacked_above() {
  xwininfo -id "$1" | grep -q "Map State: IsViewable" || fail "window $1 is not mapped"
  local upper lower
  upper=$(stacking_place "$1") lower=$(stacking_place "$2")
  [ -n "$upper" ] && [ -n "$lower" ] || fail "the window manager does not list $1 and $2"
  [ "$upper" -gt "$lower" ] ||
    fail "window $1 is stacked below window $2: $(xprop -root _NET_CLIENT_LIST_STACKING)"
}

# Presses keys in the focused window and lets the tool handle them.
keys() {
  xdotool key "$@"
  sleep 0.3
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# What Ctrl+C copies from the window (a message box: caption, text, buttons),
# waiting up to 10 s for the tool to put it on the clipboard.
copied() {
  focus "$1"
  printf '' | xclip -selection clipboard
  xdotool key ctrl+c
  local text=""
  for _ in $(seq 100); do
    text=$(clipboard)
    [ -n "$text" ] && break
    sleep 0.1
  done
  printf '%s' "$text"
}

# Waits up to 30 s for qvx to end; fails when it does not, or ends badly
# (any other status than 0).
expect_exit() {
  for _ in $(seq 300); do
    kill -0 "$qvx_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$qvx_pid" 2>/dev/null && fail "qvx did not end"
  wait "$qvx_pid" || fail "qvx ended with status $?"
}

# Creo runs: the tool asks to close it; No ends the run and touches no file.
creo_running() {
  start_display
  stage
  start_creo
  local before
  before=$(md5sum <"$config_pro")
  start_qvx
  local box
  box=$(window qvx)
  local text
  text=$(copied "$box")
  expect_contains "$text" "请先关闭Creo，然后再使用本工具进行操作。"
  expect_contains "$text" "否(N)"
  keys alt+n
  expect_exit
  [ "$(md5sum <"$config_pro")" = "$before" ] || fail "config.pro was changed"
  [ ! -e "$work/creo/Work/qvxreg.dat" ] || fail "qvxreg.dat was made"
}

# The catalogue answers 500: the search says so in a real box, goes on with an
# empty answer and shows its window.
catalogue_error() {
  start_display
  start_catalogue
  misbehave "target=search&status=500"
  stage
  start_qvx
  local box
  box=$(window qvx)
  expect_contains "$(copied "$box")" "error 500 : 错误码：500"
  keys Return
  wait_gone "$box"
  box=$(window qvx)
  expect_contains "$(copied "$box")" "没有检索到插件，请换个关键词试试。"
  keys Return
  wait_gone "$box"
  focus "$(window 插件搜索)"
  keys Escape
  expect_exit
}

# The user closes Creo and answers Yes: the start goes on, registers qvxreg.dat
# and shows the search window with the catalogue's plug-ins, one per row.
start_after_creo_closed() {
  start_display
  start_catalogue
  stage
  start_creo
  start_qvx
  local box
  box=$(window qvx)
  kill "$creo_pid"
  wait "$creo_pid" 2>/dev/null || true
  focus "$box"
  keys alt+y
  wait_gone "$box"
  local search
  search=$(window 插件搜索)
  grep -qi "^protkdat .*qvxreg\.dat" "$config_pro" || fail "config.pro does not name qvxreg.dat"
  focus "$search"
  # Into the list's first row; Ctrl+C copies the current cell.
  xdotool mousemove --window "$search" 20 95 click 1
  keys ctrl+Home
  [ "$(copied "$search")" = "1" ] || fail "the first row is not numbered 1"
  keys Right Right
  [ "$(copied "$search")" = "测量助手" ] || fail "the first row does not show 测量助手"
  keys ctrl+End Home
  local last
  last=$(copied "$search")
  [ "${last:-0}" -ge 3 ] 2>/dev/null || fail "expected several rows, the last is '$last'"
  keys Escape
  expect_exit
}

# A search the user starts takes a while: the "加载中..." notice is shown above
# the search window while the request runs, and when it is gone the search
# window takes keys again.
loading_notice_above_search() {
  start_display
  start_catalogue
  stage
  start_qvx
  local search
  search=$(window 插件搜索)
  # Slower than the test needs to look, within the tool's 5 s time-out.
  misbehave "target=search&delay_ms=4000&times=1"
  # The 搜索(S) button, in the middle of its place in the 507 x 218 template.
  click_at_units "$search" 507 218 474 14
  local notice
  notice=$(other_window "$search")
  expect_stacked_above "$notice" "$search"
  wait_gone "$notice"
  keys Escape
  expect_exit
}

case "$scenario" in
  creo-running) creo_running ;;
  maindlg-twice) maindlg_twice ;;
  catalogue-error) catalogue_error ;;
  start-after-creo-closed) start_after_creo_closed ;;
  loading-notice-above-search) loading_notice_above_search ;;
  *) fail "unknown scenario $scenario" ;;
esac
echo "PASS: $scenario"
