# What the host-level tests of Linux (host_test.sh) and Windows
# (wine_host_test.sh) share: waiting, the X display with its window manager,
# the demo catalogue, windows found by title and clicked, and the checks.
# The script that sources it sets `work` (its temporary folder) and `pids`
# (processes to stop at the end), and defines `fail`.

# Runs COMMAND... every 0.1 s until it succeeds, for at most SECONDS seconds.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

file_has_line() { [ -s "$1" ]; }

# An Xvfb of this test with the screen size $1 (WIDTHxHEIGHT), and openbox
# with its default settings (its own files in the work folder) on it.
start_display_with_window_manager() {
  unset WAYLAND_DISPLAY
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  wait_until 10 file_has_line "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_until 10 window_manager_runs || fail "openbox did not take the display"
}

window_manager_runs() { grep -q "window id" <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)"; }

# The demo catalogue on a free port of 127.0.0.1, its port in `port`.
start_catalogue() {
  "$catalog_demo" --port 0 >"$work/catalog.log" 2>&1 &
  pids+=($!)
  wait_until 10 file_has_line "$work/catalog.log" || fail "the demo catalogue did not start"
  port=$(sed -n 's|.*127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/catalog.log")
  [ -n "$port" ] || fail "the demo catalogue did not say its port"
}

misbehave() { curl -fsS "http://127.0.0.1:$port/control/misbehave?$1" >/dev/null; }

visible_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || return 1
  [ -n "$id" ] && echo "$id"
}

# The visible window whose title is exactly $1 (a regular expression),
# waiting up to 30 s until the same window is seen in two looks in a row: a
# window may be shown for a moment and hidden again while the program sets
# itself up (Wine maps some windows before their owner is ready).
window() {
  local id="" seen="" tries
  for tries in $(seq 150); do
    id=$(visible_window "$1") || id=""
    if [ -n "$id" ] && [ "$id" = "$seen" ]; then
      echo "$id"
      return 0
    fi
    seen=$id
    sleep 0.2
  done
  fail "no window titled '$1' stayed shown"
}

window_shown() { grep -q "Map State: IsViewable" <<<"$(xwininfo -id "$1" 2>/dev/null)"; }
window_hidden() { ! window_shown "$1"; }

# Waits up to 30 s until window $1 is no longer shown.
wait_gone() { wait_until 30 window_hidden "$1" || fail "window $1 stayed open"; }

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || fail "window $1 took no focus"; }

# Clicks window $1 at a point given in the dialog units of its template, whose
# client area is $2 x $3 units.
click_at_units() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$1" $(($4 * WIDTH / $2)) $(($5 * HEIGHT / $3)) click 1
}

expect_contains() {
  case "$1" in
    *"$2"*) ;;
    *) fail "expected '$2' in: $1" ;;
  esac
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# A host that offers the tool from a button calls MainDlg again in the same
# process: whatever ended the first call (the search window closed, the Creo
# question answered No, the environment window cancelled), the second call
# shows its window as the first did, and both return. The script that sources
# this defines start_twice (runs qvx-twice from the module folder with its
# standard output in $work/twice.out, its process in `qvx_pid`), start_creo
# and stop_creo, and expect_exit CODE.
calls_returned() { [ "$(grep -c '^MainDlg call [12] returned 1' "$work/twice.out")" -ge "$1" ]; }

# Closes the window titled $1 with Escape once it is shown; waits until it has gone.
escape_from() {
  local id
  id=$(window "$1")
  focus "$id"
  xdotool key Escape
  wait_gone "$id"
}

second_call_shows() {
  wait_until 30 calls_returned 1 || fail "the first MainDlg call did not return"
  escape_from "$1"
  wait_until 30 calls_returned 2 || fail "the second MainDlg call did not return"
  expect_exit 0
}

maindlg_twice() {
  start_display
  start_catalogue
  stage
  # The search window closed.
  start_twice
  escape_from 插件搜索
  second_call_shows 插件搜索
  # Creo runs and the user answers No; by the second call it has been closed.
  start_creo
  start_twice
  local box
  box=$(window qvx)
  stop_creo
  focus "$box"
  xdotool key alt+n
  wait_gone "$box"
  second_call_shows 插件搜索
  # Without an environment the environment window is cancelled: the run ends
  # by the quit request, which the second call must not meet.
  rm "$work/module/config/env.json"
  start_twice
  escape_from 环境设置
  second_call_shows 环境设置
}
