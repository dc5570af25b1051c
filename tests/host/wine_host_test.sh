#!/usr/bin/env bash
# The real launcher qvx.exe loading the real qvx.dll (the x86_64 build) from a
# module folder staged as users keep it, run by wine64 in the Chinese prefix
# of scripts/test-windows, on an X server of its own (Xvfb) with a window
# manager (openbox) deciding the stacking and focus of its windows, acted on
# with real input (xdotool). The prefix runs qvx.exe and read-window.exe on a
# Wine desktop of their own without a size, so that their windows are X
# windows the window manager handles, as on a user's machine. What the
# windows show is read from outside by read-window.exe (under Wine, Ctrl+C on
# a message box copies nothing); the rest is checked by window titles, files
# and registration blocks. The tool reaches the Linux demo catalogue on a free
# port through the proxy setting of config\qvx.ini.
#
#   WINEPREFIX=... wine_host_test.sh BUILD_DIR CATALOG_DEMO LOCALE_DIR SCENARIO
#
# BUILD_DIR is the x86_64 Windows build, LOCALE_DIR the folder of the
# zh_CN.UTF-8 locale Wine runs in. Scenarios: creo-running, no-environment,
# install-and-manage, library-missing, maindlg-missing, maindlg-twice,
# fleet-samples.
set -euo pipefail

build=$(realpath "$1") catalog_demo=$(realpath "$2") locale_dir=$(realpath "$3") scenario=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?the prefix of scripts/test-windows}"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
reader=$build/tests/host/read-window.exe
waiting_program=$build/tests/testsupport/qvx_waiting_program.exe
work=$(mktemp -d)
pids=()
source "$root/tests/host/host_common.sh"

# The lists of the search and manager windows (ui/resource_ids.h).
result_list=3023
manager_list=3028

cleanup() {
  "$wineserver" -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $scenario: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
  done
  echo "--- visible windows" >&2
  read_window windows >&2 || true
  exit 1
}

run_wine() { env LOCPATH="$locale_dir" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$wine" "$@"; }

read_window() { run_wine "$reader" "$@" 2>/dev/null; }

start_display() {
  start_display_with_window_manager 1280x1024
  # Wine's processes of an earlier display are gone: this run's come up here.
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w
}

stage() {
  "$root/scripts/stage-module" "$build/bin" "$work/module" "$work/creo" "${port:-9}" >/dev/null
  config_pro="$work/creo/Work/config.pro"
  registration="$work/creo/Work/qvxreg.dat"
}

# A Windows program named xtop.exe runs, as Creo does; the waiting program
# writes its byte once it runs its own code, when the system lists it.
start_creo() {
  cp "$waiting_program" "$work/xtop.exe"
  run_wine "$work/xtop.exe" >"$work/xtop.out" 2>/dev/null &
  pids+=($!)
  wait_until 30 file_has_line "$work/xtop.out" || fail "xtop.exe did not start"
}

stop_creo() { run_wine taskkill /f /im xtop.exe >/dev/null 2>&1 || fail "xtop.exe was not stopped"; }

# The test host qvx-twice.exe, which calls MainDlg twice.
start_twice() {
  (cd "$work/module" && exec env LOCPATH="$locale_dir" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
    "$wine" "$work/module/qvx-twice.exe") >"$work/twice.out" 2>"$work/twice.log" &
  qvx_pid=$!
  pids+=($qvx_pid)
}

# The launcher as a user starts it; its process is the one Wine runs it in,
# whose exit status is the launcher's exit code.
start_qvx() {
  (cd "$work/module" && exec env LOCPATH="$locale_dir" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
    "$wine" "$work/module/qvx.exe") >"$work/qvx.log" 2>&1 &
  qvx_pid=$!
  pids+=($qvx_pid)
}

# Right-clicks row $3 of list $2 of the window titled $1, where it is on the screen.
right_click_row() {
  local point
  point=$(read_window row-point "$1" "$2" "$3") || fail "row $3 of list $2 is not shown"
  xdotool mousemove $point click 3
}

# (What read-window says is read whole before it is searched: grep -q would
# end the pipe early, and pipefail would take that for a failure.)
menu_open() { grep -q '^#32768' <<<"$(read_window windows)"; }

# The visible windows of the tool are exactly those titled $@, in any order.
only_windows() {
  [ "$(read_window windows | grep -v '^#32769' | cut -f2 | sort)" = "$(printf '%s\n' "$@" | sort)" ]
}

# Waits up to 30 s for the launcher to end and expects exit code $1.
expect_exit() {
  local status=0
  wait_until 30 process_ended "$qvx_pid" || fail "qvx.exe did not end"
  wait "$qvx_pid" || status=$?
  [ "$status" -eq "$1" ] || fail "qvx.exe ended with $status instead of $1"
}

# Cell $3 (from 0) of the row of list $2 in window $1 whose cells hold $4.
cell_of_row() {
  read_window rows "$1" "$2" | grep -F -- "$4" | head -1 | cut -f$(($3 + 1))
}

search_row_installed() { [ "$(cell_of_row 插件搜索 $result_list 10 测量助手)" = "已安装" ]; }
manager_lists_plugin() { grep -q "	qvmeasure	" <<<"$(read_window rows 插件管理 $manager_list)"; }
search_has_rows() { [ "$(read_window rows 插件搜索 $result_list | wc -l)" -ge 3 ]; }
registered() { grep -q "^#INSTANCE_ID	[0-9]" "$registration" 2>/dev/null; }

# Creo runs: the tool asks to close it; 否 ends the run and touches no file.
creo_running() {
  start_display
  stage
  start_creo
  local before
  before=$(md5sum <"$config_pro")
  start_qvx
  local box text
  box=$(window qvx)
  text=$(read_window texts qvx)
  expect_contains "$text" "请先关闭Creo，然后再使用本工具进行操作。"
  expect_contains "$text" "否(&N)"
  focus "$box"
  xdotool key alt+n
  expect_exit 1
  [ "$(md5sum <"$config_pro")" = "$before" ] || fail "config.pro was changed"
  [ ! -e "$registration" ] || fail "qvxreg.dat was made"
}

# A first run, without config\env.json: the environment window opens, and
# cancelling it ends the run without touching a file.
no_environment() {
  start_display
  stage
  rm "$work/module/config/env.json"
  local before
  before=$(md5sum <"$config_pro")
  start_qvx
  local environment
  environment=$(window 环境设置)
  focus "$environment"
  xdotool key Escape
  expect_exit 1
  [ "$(md5sum <"$config_pro")" = "$before" ] || fail "config.pro was changed"
  [ ! -e "$registration" ] || fail "qvxreg.dat was made"
  [ ! -e "$work/module/config/env.json" ] || fail "config\\env.json was written"
}

# A normal start shows the catalogue's plug-ins; 安装插件 from a row's menu
# installs one (its install window shown while the download runs), the next
# search shows it 已安装, and the manager lists it.
install_and_manage() {
  start_display
  start_catalogue
  stage
  start_qvx
  local search
  search=$(window 插件搜索)
  grep -qi "^protkdat .*qvxreg\.dat" "$config_pro" || fail "config.pro does not name qvxreg.dat"
  wait_until 30 search_has_rows || fail "the search list shows fewer than 3 rows"
  [ "$(read_window rows 插件搜索 $result_list | head -1 | cut -f1,3)" = "1	测量助手" ] ||
    fail "the first row is not 1 测量助手: $(read_window rows 插件搜索 $result_list | head -1)"
  [ -z "$(cell_of_row 插件搜索 $result_list 10 测量助手)" ] || fail "测量助手 shows a status at first"
  # The loading notice has gone: the search window takes input again.
  wait_until 30 only_windows 插件搜索 || fail "a window besides the search window stayed open"

  # The download stalls a moment after its first bytes: the install window is seen.
  misbehave "target=download&pause_after=512&pause_ms=1500&times=1"
  focus "$search"
  right_click_row 插件搜索 $result_list 0
  wait_until 30 menu_open || fail "the list's menu did not open"
  # 群组介绍, 插件介绍, 安装群组, 安装插件 (the separators are passed over).
  xdotool key Down Down Down Down Return
  local install
  install=$(window "正在安装 .*测量助手.* 插件")
  wait_gone "$install"
  wait_until 30 only_windows 插件搜索 || fail "a window besides the search window stayed open"

  [ -f "$work/creo/Plugin/qvtools/qvmeasure/x64/qvmeasure.dll" ] ||
    fail "the plug-in's files are not in the plug-in folder"
  registered || fail "qvxreg.dat holds no block with #INSTANCE_ID"
  grep -q "^NAME qvmeasure" "$registration" || fail "qvxreg.dat holds no block of qvmeasure"
  grep -qi "^EXEC_FILE	Z:.*\\\\qvtools\\\\qvmeasure\\\\x64\\\\qvmeasure\.dll" "$registration" ||
    fail "the block does not name the installed qvmeasure.dll"

  # The next search.
  focus "$search"
  click_at_units "$search" 507 218 474 14
  wait_until 30 search_row_installed || fail "测量助手 is not shown 已安装 after the next search"
  wait_until 30 only_windows 插件搜索 || fail "the loading notice stayed open"

  focus "$search"
  xdotool key alt+m
  local manager
  manager=$(window 插件管理)
  wait_until 30 manager_lists_plugin || fail "the manager does not list qvmeasure"
  focus "$manager"
  xdotool key Escape
  wait_gone "$manager"
  focus "$search"
  xdotool key Escape
  expect_exit 1

  # The install is in the seat log, which qvxctl reads.
  grep -q $'\tqvx\t演示环境\tqvmeasure\tinstall\t\t[0-9.]*\tok\t' "$work/module/config/qvx.log" ||
    fail "config\\qvx.log holds no line of the install: $(cat "$work/module/config/qvx.log" 2>&1)"
  qvxctl history --json >"$work/history.out" 2>"$work/history.log" || fail "qvxctl history failed"
  grep -q '"program" : "qvx"' "$work/history.out" || fail "qvxctl history does not list the install"
}

qvxctl() { (cd "$work/module" && WINEDEBUG=-all run_wine "$work/module/qvxctl.exe" "$@"); }

# Runs the fleet sample $1 in a cmd of its own, as an engine does, from a
# batch file that prints its exit code on the last line: a Windows parent
# reads it whole (1618, where a POSIX parent sees 8 bits). (Wine's cmd loses
# the code of a batch file run by "call", so the wrapper does not call it.)
run_sample() {
  local fleet=$work/module/fleet
  printf '@cmd /c "%%~dp0%s.cmd"\r\n@echo exit=%%ERRORLEVEL%%\r\n' "$1" >"$fleet/run-$1.cmd"
  (cd "$fleet" && WINEDEBUG=-all run_wine cmd /c "run-$1.cmd" 2>>"$work/cmd.log") | tr -d '\r'
}

expect_output() {
  [ "$2" = "$3" ] || fail "$1 printed '$2', not '$3'"
}

fleet_samples() {
  start_display
  start_catalogue
  stage
  [ -f "$work/module/fleet/detect.cmd" ] || fail "no fleet samples were staged"
  expect_output "detect.cmd on a seat without the plug-in" "$(run_sample detect)" "exit=1"
  expect_output "install.cmd" "$(run_sample install | tail -n1)" "exit=0"
  grep -q "^NAME qvmeasure" "$registration" || fail "install.cmd did not install qvmeasure"
  grep -q "qvmeasure" "$work/module/config/fleet.log" || fail "config\\fleet.log does not keep the output"
  expect_output "detect.cmd on a seat as listed" "$(run_sample detect)" \
    "$(printf 'qvx: 1 plug-ins as listed\nexit=0')"
  # Creo runs: nothing changes, and the engine is told to try again later.
  printf 'qvmeasure\r\nbatchprint\r\n' >"$work/module/fleet/plugins.txt"
  start_creo
  expect_output "install.cmd while Creo runs" "$(run_sample install | tail -n1)" "exit=1618"
  expect_output "detect.cmd while Creo runs" "$(run_sample detect)" "exit=1"
  stop_creo
  expect_output "logon.cmd" "$(run_sample logon | tail -n1)" "exit=0"
  grep -q "^NAME batchprint" "$registration" || fail "logon.cmd did not install batchprint"
  expect_output "remediate.cmd on a seat as listed" "$(run_sample remediate | tail -n1)" "exit=0"
}

# The launcher says in a message box what is wrong with its DLL (the text
# holds $1) and ends with 2.
expect_library_problem() {
  start_qvx
  local box
  box=$(window qvx)
  expect_contains "$(read_window texts qvx)" "$1"
  focus "$box"
  xdotool key Return
  expect_exit 2
}

library_missing() {
  start_display
  stage
  rm "$work/module/qvx.dll"
  expect_library_problem "\\qvx.dll”找不到或无法加载，"
}

maindlg_missing() {
  start_display
  stage
  # A DLL of the system, which exports no MainDlg.
  cp "$WINEPREFIX/drive_c/windows/system32/version.dll" "$work/module/qvx.dll"
  expect_library_problem "\\qvx.dll”中缺少MainDlg，"
}

case "$scenario" in
  creo-running) creo_running ;;
  no-environment) no_environment ;;
  install-and-manage) install_and_manage ;;
  library-missing) library_missing ;;
  maindlg-missing) maindlg_missing ;;
  maindlg-twice) maindlg_twice ;;
  fleet-samples) fleet_samples ;;
  *) fail "unknown scenario $scenario" ;;
esac
echo "PASS: $scenario"
