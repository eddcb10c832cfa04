#!/usr/bin/env bash
# End-to-end scenarios of the Windows program under Wine on a real X display,
# driven with xdotool as a user would:
#   end_to_end.sh WINE-RUN PROGRAM PROBE SCENARIO [PICTURE]
# Runs inside wine-display.sh (DISPLAY, WINEPREFIX and German regional
# settings set). The program keeps its log in C:\PROTOKOL.TXT, which is
# drive_c/PROTOKOL.TXT in the prefix. Every wait polls with a deadline.
# Scenarios: first-press append rotation empty-edit keys button2 session-end
# write-fails missing-description high-resolution task-bar no-display, and
# screenshot, which saves the window's picture in PICTURE.
set -euo pipefail

wine_run="$1"
program="$2"
probe="$3"
scenario="$4"
picture="${5:-}"
# The same program built without its stored description.
program_without_description="$(dirname "$program")/protokolltest_without_description.exe"

# Patterns of the window names: the window's caption, and the title that
# captions the program's message boxes.
caption='^Test der Komponente TProtokoll \(32-Bit-Version\)$'
form_caption='Test der Komponente TProtokoll (32-Bit-Version)'
title='^protokolltest$'
log="$WINEPREFIX/drive_c/PROTOKOL.TXT"
backup="$WINEPREFIX/drive_c/PROTOKOL.BAK"

pid=
window=
cleanup() {
  [ "$scenario" != high-resolution ] || set_resolution 96
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -f "$log" "$backup"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  exit 1
}

# wait_for WHAT COMMAND...: until COMMAND succeeds, at most 20 seconds.
wait_for() {
  local what="$1"
  shift
  for _ in $(seq 400); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

# The application's window, captioned with the title like the message boxes,
# has no size; Wine still maps an X window of 1 x 1 pixels for it.
find_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    if [ "$(xwininfo -id "$id" | awk '/Width:/ {print $2}')" -gt 1 ]; then
      echo "$id"
      return
    fi
  done
}
has_window() { [ -n "$(find_window "$1")" ]; }
has_no_window() { [ -z "$(find_window "$1")" ]; }
running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }

start_program() {
  "$wine_run" "$program" &
  pid=$!
  wait_for "the window" has_window "$caption"
  window=$(find_window "$caption")
}

# Keys go to the window with the focus, as the user types them.
press() {
  local target="$1"
  shift
  xdotool windowfocus --sync "$target"
  xdotool key --delay 30 "$@"
}

# Waits for the program's end and sets exit_code.
exit_code=
wait_for_exit() {
  wait_for "the program to end" stopped
  exit_code=0
  wait "$pid" || exit_code=$?
  pid=
}

# The log's lines without their CR LF; fails unless every line has one.
log_lines() {
  [ -f "$log" ] || fail "no log file"
  local bytes lines
  bytes=$(od -An -c "$log" | tr -d ' \n')
  [[ "$bytes" == *'\r\n' ]] || fail "the log does not end with CR LF"
  lines=$(tr -cd '\n' <"$log" | wc -c)
  [ "$(grep -c $'\r$' "$log")" -eq "$lines" ] || fail "a line of the log lacks its CR"
  tr -d '\r' <"$log"
}

line_count() { [ -f "$log" ] && [ "$(tr -cd '\n' <"$log" | wc -c)" -eq "$1" ]; }

# " 22.12.2026 | 02:09:27 | text": the German date and time of the entry.
expect_entry() {
  local line="$1" text="$2"
  [[ "$line" =~ ^\ [0-9]{1,2}\.[0-9]{1,2}\.[0-9]{4}\ \|\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ \|\ (.*)$ ]] ||
    fail "not an entry line with a German date and time: '$line'"
  [ "${BASH_REMATCH[1]}" = "$text" ] || fail "entry '${BASH_REMATCH[1]}', expected '$text'"
}

expect_header() {
  local -n header=$1
  [[ "${header[0]}" == TProtokoll* ]] && [ "${#header[0]}" -le 80 ] ||
    fail "credit line '${header[0]}'"
  [ "${header[1]}" = "$(printf -- '-%.0s' $(seq 80))" ] || fail "rule '${header[1]}'"
  [ "${header[2]}" = " " ] || fail "blank line '${header[2]}'"
  [ "${header[3]}" = " Datum    | Uhrzeit  | Event" ] || fail "column head '${header[3]}'"
  [ "${header[4]}" = "----------|----------|$(printf -- '-%.0s' $(seq 58))" ] ||
    fail "column rule '${header[4]}'"
}

end_with_button2() {
  press "$window" Tab space  # from Button1 to Button2
  wait_for_exit
  [ "$exit_code" -eq 0 ] || fail "Button2 ended the program with exit code $exit_code"
}

first_press() {
  start_program
  press "$window" Tab space  # Edit1 has the focus: Tab to Button1, Space presses it
  wait_for "the new log" line_count 7
  local -a lines
  mapfile -t lines < <(log_lines)
  [ "${#lines[@]}" -eq 7 ] || fail "${#lines[@]} lines"
  expect_header lines
  expect_entry "${lines[5]}" "Protokolldatei erstellt"
  expect_entry "${lines[6]}" "Testeintrag fuer die PROTOKOL.TXT"
  end_with_button2
  line_count 7 || fail "the end wrote to the log"
}

append() {
  printf 'alter Inhalt ohne Kopf\r\n' >"$log"
  start_program
  press "$window" Tab space
  wait_for "the appended entry" line_count 2
  press "$window" Return  # Enter presses the focused Button1 again
  wait_for "the second entry" line_count 3
  local -a lines
  mapfile -t lines < <(log_lines)
  [ "${lines[0]}" = "alter Inhalt ohne Kopf" ] || fail "the old content changed: '${lines[0]}'"
  expect_entry "${lines[1]}" "Testeintrag fuer die PROTOKOL.TXT"
  expect_entry "${lines[2]}" "Testeintrag fuer die PROTOKOL.TXT"
  end_with_button2
}

rotation() {
  # A log of exactly 1024 bytes, and an older backup.
  { head -c 1022 /dev/zero | tr '\0' 'x'; printf '\r\n'; } >"$log"
  printf 'alte Sicherung\r\n' >"$backup"
  cp "$log" "$WINEPREFIX/former-log"
  start_program
  press "$window" Tab space
  wait_for "the backup" cmp -s "$backup" "$WINEPREFIX/former-log"
  wait_for "the fresh log" line_count 7
  local -a lines
  mapfile -t lines < <(log_lines)
  expect_header lines
  expect_entry "${lines[5]}" "Protokolldatei erstellt und alte umbenannt"
  expect_entry "${lines[6]}" "Testeintrag fuer die PROTOKOL.TXT"
  rm -f "$WINEPREFIX/former-log"
  end_with_button2
}

empty_edit() {
  start_program
  press "$window" BackSpace Tab space  # the whole text is selected: BackSpace empties it
  wait_for "the message box" has_window "$title"
  local texts
  texts=$("$wine_run" "$probe" texts protokolltest | tr -d '\r')
  [ "$(head -n 1 <<<"$texts")" = "#32770" ] || fail "the box is no dialog box: $texts"
  grep -qxF "$(printf 'Static\tshown\tProtokolldatei wird nicht gef\xfchrt!')" <<<"$texts" ||
    fail "the box's text: $texts"
  ! grep -qF '(icon)' <<<"$texts" || fail "the box shows an icon: $texts"
  [ ! -e "$log" ] || fail "an empty text was written"
  press "$(find_window "$title")" Return
  wait_for "the box to close" has_no_window "$title"
  running || fail "the program ended with the box"
  [ ! -e "$log" ] || fail "an empty text was written"
  end_with_button2
}

keys() {
  start_program
  press "$window" Return  # in the edit box: no button is the default one
  press "$window" Escape  # Esc closes nothing
  sleep 1
  running || fail "Esc or Enter ended the program"
  has_window "$caption" || fail "the window closed"
  [ ! -e "$log" ] || fail "Enter in the edit box wrote an entry"
  has_no_window "$title" || fail "Enter in the edit box brought up a box"
  press "$window" Tab  # to Button1
  end_with_button2
}

button2() {
  start_program
  press "$window" Tab Tab space
  wait_for_exit
  [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
  [ ! -e "$log" ] || fail "ending the program wrote a log"
}

session_end() {
  start_program
  local answer
  answer=$("$wine_run" "$probe" end-session TForm1 | tr -d '\r')
  [ "$answer" = 1 ] || fail "WM_QUERYENDSESSION answered '$answer', not yes"
  wait_for_exit
  [ "$exit_code" -eq 0 ] || fail "the session's end gave exit code $exit_code"
  [ ! -e "$log" ] || fail "the session's end wrote a log"
}

# A write that fails (the log leads to a full device): the default exception
# display, a stop box captioned with the title; the program goes on.
write_fails() {
  ln -s /dev/full "$log"
  start_program
  press "$window" Tab space
  wait_for "the stop box" has_window "$title"
  local texts
  texts=$("$wine_run" "$probe" texts protokolltest | tr -d '\r')
  grep -qxF "$(printf 'Static\tshown\tI/O-Fehler 112.')" <<<"$texts" ||
    fail "the box's text: $texts"
  grep -qxF "$(printf 'Static\tshown\t(icon)')" <<<"$texts" || fail "no stop icon: $texts"
  press "$(find_window "$title")" Return
  wait_for "the box to close" has_no_window "$title"
  running || fail "the program ended after the stop box"
  rm -f "$log"
  press "$window" space  # the window is usable again: Button1 writes a new log
  wait_for "the new log" line_count 7
  end_with_button2
}

# The program without its stored description: the last resort's box, owned by
# no window, and exit code 1; the window never shows.
missing_description() {
  "$wine_run" "$program_without_description" &
  pid=$!
  wait_for "the last resort's box" has_window '^Anwendungsfehler$'
  local texts
  texts=$("$wine_run" "$probe" texts Anwendungsfehler | tr -d '\r')
  grep -qE $'^Static\tshown\tException EResNotFound im Modul protokolltest_without_description.exe bei [0-9A-F]{8}\\.$' <<<"$texts" ||
    fail "the first line of the box: $texts"
  grep -qxF 'Ressource TForm1 nicht gefunden.' <<<"$texts" || fail "the second line: $texts"
  grep -qxF "$(printf 'Static\tshown\t(icon)')" <<<"$texts" || fail "no stop icon: $texts"
  has_no_window "$caption" || fail "the test window showed"
  press "$(find_window '^Anwendungsfehler$')" Return
  wait_for_exit
  [ "$exit_code" -eq 1 ] || fail "exit code $exit_code, not 1"
  [ ! -e "$log" ] || fail "the log was touched"
}

set_resolution() {
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1
}

# A screen of 120 pixels per inch: the font grows in the ratio of the
# resolutions (-11 to -14, whose lines are 16 pixels high where the design's
# were 13), and the controls grow in the ratio of the text heights, 16 to 13.
high_resolution() {
  set_resolution 120
  start_program
  local bounds
  bounds=$("$wine_run" "$probe" bounds "Test der Komponente TProtokoll (32-Bit-Version)" |
    tr -d '\r')
  set_resolution 96
  local expected
  expected=$(printf '%s\n' $'Static\tProtokollzeile:\t20 74 %s 16' \
    $'Edit\tTesteintrag fuer die PROTOKOL.TXT\t118 69 602 26' \
    $'Button\tProtokollzeile schreiben\t89 148 188 31' $'Button\tProgrammende\t453 148 178 31')
  local label_width
  label_width=$(grep -P '^Static\t' <<<"$bounds" | awk '{print $(NF-1)}')
  [ "$label_width" -ge 80 ] || fail "the label did not grow with its font: $bounds"
  [ "$bounds" = "$(printf "$expected" "$label_width")" ] ||
    fail "the controls at 120 pixels per inch: $bounds"
  press "$window" Tab  # to Button1
  end_with_button2
}

# The window as Windows draws it, frame and caption bar included: in a Wine
# desktop of its own, which draws the frames itself. Pictures are taken until
# two in a row are the same and show the drawn window, not an empty desktop.
take_picture() {
  import -window "$1" -crop 603x194+212+108 +repage -define png:exclude-chunks=date,time \
    -strip "png:$2"
}
steady_picture() {
  take_picture "$frame" "$picture.next"
  if [ -f "$picture" ] && cmp -s "$picture" "$picture.next" &&
     [ "$(identify -format %k "$picture")" -gt 16 ]; then
    rm -f "$picture.next"
    return 0
  fi
  mv "$picture.next" "$picture"
  return 1
}
screenshot() {
  [ -n "$picture" ] || fail "no file named for the picture"
  desktop=Protokoll
  # The desktop starts the program by its Windows name.
  local windows_name
  windows_name=$("$wine_run" winepath -w "$program" | tr -d '\r')
  "$wine_run" explorer "/desktop=$desktop,830x330" "$windows_name" &
  pid=$!
  wait_for "the desktop" has_window "^$desktop - Wine desktop\$"
  frame=$(find_window "^$desktop - Wine desktop\$")
  rm -f "$picture"
  wait_for "the window's picture to settle" steady_picture
  # The display's end (wine-display.sh stop) ends the program with its desktop.
  echo "wrote $picture"
}

# The program on a Wine desktop with the shell's task bar (a desktop named
# "shell"): the task bar lists the application's window, captioned with the
# title, not the main form; the form's minimise box takes the program to the
# task bar, a click on its entry brings the form back; its close box still
# ends the program with exit code 0.
form_shown() { [ "$("$wine_run" "$probe" shown "$form_caption" 2>/dev/null | tr -d '\r')" = "$1" ]; }
task_bar() {
  explorer='HKCU\Software\Wine\Explorer'
  "$wine_run" reg add "$explorer" /v Desktop /d shell /f >/dev/null 2>&1
  "$wine_run" reg add "$explorer\Desktops" /v shell /d 1000x700 /f >/dev/null 2>&1
  trap '"$wine_run" reg delete "$explorer" /v Desktop /f >/dev/null 2>&1 || true; cleanup' EXIT
  "$wine_run" "$program" &
  pid=$!
  wait_for "the window on the shell's desktop" form_shown shown
  local desktop bar entries listed
  desktop=$(find_window '^shell - Wine desktop$')
  bar=$("$wine_run" "$probe" task-bar | tr -d '\r')
  listed=$(grep -P '^window\t' <<<"$bar" | cut -f2-)
  [ "$listed" = protokolltest ] || fail "the task bar lists '$listed', not the title alone: $bar"
  entries=$(grep -cP '^entry\t' <<<"$bar")
  [ "$entries" -eq 2 ] || fail "$entries buttons on the task bar (Start and the program's): $bar"

  "$wine_run" "$probe" minimise "$form_caption"
  wait_for "the form to go to the task bar" form_shown hidden
  local left top width height
  read -r left top width height < <(grep -P '^entry\t' <<<"$bar" | tail -n 1 | cut -f2)
  xdotool mousemove --window "$desktop" $((left + width / 2)) $((top + height / 2)) click 1
  wait_for "the form to come back" form_shown shown
  "$wine_run" "$probe" close "$form_caption"
  wait_for_exit
  [ "$exit_code" -eq 0 ] || fail "the close box ended the program with exit code $exit_code"
}

# Where the program cannot create its window, under Wine without an X display:
# it ends at once with exit code 1 and says why on the standard error. In a
# prefix of its own, whose server never had a display.
no_display() {
  nd_prefix=$(mktemp -d "${TMPDIR:-/tmp}/protokoll-wine-nodisplay.XXXXXX")
  local err="$nd_prefix.stderr" status=0
  trap 'WINEPREFIX="$nd_prefix" wineserver -k 2>/dev/null || true; rm -rf "$nd_prefix" "$nd_prefix.lock" "$nd_prefix.stderr"; cleanup' EXIT
  env -u DISPLAY WINEPREFIX="$nd_prefix" "$wine_run"  # the prefix, before the program's time starts
  env -u DISPLAY WINEPREFIX="$nd_prefix" timeout 60 "$wine_run" "$program" 2>"$err" >/dev/null ||
    status=$?
  [ "$status" -ne 124 ] || fail "the program was still waiting after 60 seconds"
  [ "$status" -eq 1 ] || fail "exit code $status, not 1; stderr: $(cat "$err")"
  grep -q 'cannot create a window.*DISPLAY' "$err" ||
    fail "no line on the standard error says why: $(cat "$err")"
  [ ! -e "$nd_prefix/drive_c/PROTOKOL.TXT" ] || fail "the log was written"
}

case "$scenario" in
  first-press) first_press ;;
  append) append ;;
  rotation) rotation ;;
  empty-edit) empty_edit ;;
  keys) keys ;;
  button2) button2 ;;
  session-end) session_end ;;
  write-fails) write_fails ;;
  missing-description) missing_description ;;
  high-resolution) high_resolution ;;
  task-bar) task_bar ;;
  no-display) no_display ;;
  screenshot) screenshot ;;
  *) fail "no scenario $scenario" ;;
esac
