#!/usr/bin/env bash
# Plays the real game on a virtual display of its own, with real key and mouse
# input, and checks what it logs, what its window shows and how it ends.
#
#   run_e2e.sh <scenario> <velmor> <velmor-xwin> <Resources folder> [<velmor-sim> [<package root>]]
#
# Scenarios:
#   session        start, title, keys, the board on screen, pause, side switch,
#                  the overview, zoom, drags and Buttons, resizing, closing
#   readonly       a working folder the game cannot write: no log, same game
#   noresources    no Resources/ at all: start-up ends with status 1
#   signal         SIGTERM and SIGINT end the game with its recording and log
#                  complete (needs velmor-sim)
#   replay         a game recorded with --record --seed, played with real input,
#                  replays headless in velmor-sim with every hash matching, and
#                  plays again in the window with --replay (needs velmor-sim)
#   save           F5 saves a paused, zoomed match; the game closes; --load
#                  shows the very same board, and velmor-sim checks the save
#                  against its orders (needs velmor-sim)
#   network        two games on one display play one match over loopback: a
#                  selection and an order given in the host's window reach the
#                  joiner's match and show in its window, Space pauses both,
#                  Tab switches no side, closing the joiner shows "The
#                  other player left" in the host's, and the joiner started
#                  again goes on with the match on both screens; a third
#                  game watches it and gives no orders (needs velmor-sim)
#   installed      the package unpacked under a root of its own (by
#                  make_package.sh), started from an empty folder: its tools
#                  agree with the repository's, the desktop entry starts the
#                  game, which keeps its log and recordings under the state
#                  folder and writes nothing into the empty one (needs
#                  velmor-sim and the root)
#   groups         Ctrl+1 makes the selection a control group; after a scroll
#                  away, 1 pressed twice brings the view back to it
#   settings       nothing is written to the configuration folder until M is
#                  pressed; then the next run starts with the overview shown
#
# Every wait is a poll with a time limit. Checks that need the pictures of the
# data set are skipped, with a message, while those pictures are missing; the
# scenario then ends with status 77, which CTest reports as skipped. Set
# VELMOR_E2E_KEEP=1 to keep the screenshots and the log of a run.

set -uo pipefail

if [ $# -lt 4 ] || [ $# -gt 6 ]; then
	echo "usage: $0 <session|readonly|noresources|replay|signal|save|network|installed|groups|settings> <velmor> <velmor-xwin>" \
		"<Resources folder> [<velmor-sim> [<package root>]]" >&2
	exit 2
fi
scenario=$1
velmor=$(realpath "$2")
xwin=$(realpath "$3")
resources=$(realpath "$4")
sim=
if [ $# -ge 5 ]; then
	sim=$(realpath "$5")
fi
root=
if [ $# -eq 6 ]; then
	root=$(realpath "$6")
fi
# The game's command line after its name; none but in the replay scenario.
game_args=()

# In a sanitizer build the game is checked for memory errors, not for leaks:
# the OpenGL driver is unloaded before the leak check runs, so its own
# allocations would show as leaks of an unknown module. The unit tests check
# the game's code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d "${TMPDIR:-/tmp}/velmor-e2e-XXXXXX")
# The game keeps the player's settings in the configuration folder: a run
# keeps them in its own, never in the user's.
export XDG_CONFIG_HOME=$work/config
game=$work/game
log=$game/Velmor.log
xvfb_pid=
game_pid=
joiner_pid=
watcher_pid=
skipped=0

cleanup()
{
	local pid
	for pid in "$game_pid" "$joiner_pid" "$watcher_pid"; do
		if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
			kill "$pid" 2>/dev/null
			wait "$pid" 2>/dev/null
		fi
	done
	if [ -n "$xvfb_pid" ]; then
		kill "$xvfb_pid" 2>/dev/null
		wait "$xvfb_pid" 2>/dev/null
	fi
	if [ -n "${VELMOR_E2E_KEEP:-}" ]; then
		echo "screenshots and log kept in $work"
		return
	fi
	chmod -R u+w "$work" 2>/dev/null
	rm -rf "$work"
}
trap cleanup EXIT

fail()
{
	echo "FAIL: $*"
	if [ -f "$log" ]; then
		echo "--- end of Velmor.log:"
		tail -n 15 "$log"
		echo
	fi
	if [ -f "$work/stderr" ]; then
		echo "--- the game's standard error:"
		tail -n 15 "$work/stderr"
	fi
	if [ -s "$work/xvfb.log" ]; then
		echo "--- the virtual display's output:"
		tail -n 15 "$work/xvfb.log"
	fi
	exit 1
}

pass()
{
	echo "ok: $*"
}

skip()
{
	echo "SKIP: $*"
	skipped=$((skipped + 1))
}

# Runs the command until it succeeds; false when the seconds run out first.
wait_for()
{
	local limit=$1
	shift
	local deadline=$((SECONDS + limit))
	until "$@"; do
		if [ "$SECONDS" -ge "$deadline" ]; then
			return 1
		fi
		sleep 0.1
	done
}

# The server writes its display number and a line break once it is ready.
display_ready()
{
	[ -s "$work/display" ] && [ -z "$(tail -c 1 "$work/display")" ]
}

display_ready_or_gone()
{
	display_ready || ! kill -0 "$xvfb_pid" 2>/dev/null
}

# An X server of our own, whatever display the caller has: no other window
# can take the input, and parallel runs do not meet. The number is drawn from
# a range that xvfb-run leaves alone; servers that search for a free number
# themselves can spoil each other's sockets when they start together.
#
# -noreset: without it the server resets whenever its last client leaves, and
# refuses whoever connects meanwhile. Until the game's window shows, the only
# clients are the polls that look for it, each of which connects and leaves:
# a game that connects just then aborts with "Failed to open X11 display".
start_display()
{
	local attempt number
	for attempt in 1 2 3 4 5 6 7 8 9 10; do
		number=$((300 + RANDOM % 700))
		[ -e "/tmp/.X$number-lock" ] && continue
		: >"$work/display"
		Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
			3>"$work/display" 2>"$work/xvfb.log" &
		xvfb_pid=$!
		if wait_for 10 display_ready_or_gone && kill -0 "$xvfb_pid" 2>/dev/null; then
			export DISPLAY=":$number"
			echo "using the display $DISPLAY"
			return
		fi
		kill "$xvfb_pid" 2>/dev/null
		wait "$xvfb_pid" 2>/dev/null
		xvfb_pid=
	done
	fail "no virtual display could be started"
}

# The game's folder: a copy of the data set, as a player's would hold.
make_game_folder()
{
	mkdir -p "$game"
	if [ "${1:-}" != "empty" ]; then
		cp -R "$resources" "$game/Resources"
	fi
}

start_game()
{
	(cd "$game" && exec "$@" "$velmor" "${game_args[@]}") >"$work/stdout" 2>"$work/stderr" &
	game_pid=$!
}

game_running()
{
	kill -0 "$game_pid" 2>/dev/null
}

game_ended()
{
	! game_running
}

# The exit status of the game, once it has ended.
game_status()
{
	wait_for 15 game_ended || fail "the game did not end"
	wait "$game_pid"
}

find_window()
{
	window=$(xdotool search --onlyvisible --name 'Velmor!$' 2>/dev/null | head -n 1)
	[ -n "$window" ]
}

wait_for_window()
{
	window=
	wait_for 10 find_window || fail "no game window appeared within 10 s"
}

gives_focus()
{
	xdotool windowfocus "$window" 2>/dev/null
	[ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}

# Typed keys go to the focused window, so none is typed before the game's
# window has the focus.
focus_window()
{
	wait_for 10 gives_focus || fail "the game's window did not take the focus"
}

log_text()
{
	cat "$log" 2>/dev/null
}

# Compared byte for byte, since a command's output loses its final line
# breaks on the way into a variable.
log_ends_with()
{
	printf '%s' "$1" | cmp -s - <(tail -c "${#1}" "$log")
}

log_has()
{
	[[ "$(log_text)" == *"$1"* ]]
}

pressed_keys()
{
	grep -c '^INFO:    Pressed key$' "$log"
}

pressed_keys_are()
{
	[ "$(pressed_keys)" -eq "$1" ]
}

# A real key press on the focused window; it must log exactly one entry.
press_key()
{
	local before
	before=$(pressed_keys)
	xdotool key "$1"
	wait_for 10 pressed_keys_are $((before + 1)) || fail "the key $1 did not log \"Pressed key\" once"
}

window_size()
{
	local WIDTH= HEIGHT=
	eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
	echo "${WIDTH}x${HEIGHT}"
}

window_size_is()
{
	[ "$(window_size)" = "$1" ]
}

shot()
{
	"$xwin" shot "$window" "$work/$1.png" || fail "could not take the screenshot $1"
}

# Differing pixels of two screenshots in a rectangle.
differences()
{
	"$xwin" diff "$work/$1.png" "$work/$2.png" "$3" "$4" "$5" "$6"
}

# Sets grey, green, magenta and other for a rectangle of a screenshot.
count_shades()
{
	read -r _ grey _ green _ magenta _ other < <("$xwin" count "$work/$1.png" "$2" "$3" "$4" "$5")
	[ -n "$other" ] || fail "could not read the screenshot $1"
}

# Sets match and mismatch: the board's pixels against a checkerboard of the
# cell size whose corner is at the given window point.
count_checker()
{
	read -r _ match _ mismatch < <("$xwin" checker "$work/$1.png" "$2" "$3" "$4" 0 0 800 560)
	[ -n "$mismatch" ] || fail "could not read the screenshot $1"
}

brightness()
{
	local r g b
	read -r r g b < <("$xwin" pixel "$work/$1.png" "$2" "$3")
	echo $(((r + g + b) / 3))
}

board_shows()
{
	shot probe
	count_checker probe 2 0 0
	[ "$mismatch" -eq 0 ] && [ "$match" -gt 400000 ]
}

board_differs_from()
{
	shot probe
	[ "$(differences "$1" probe 0 0 800 560)" -gt 0 ]
}

board_equals()
{
	shot probe
	[ "$(differences "$1" probe 0 0 800 560)" -eq 0 ]
}

window_differs_from()
{
	shot probe
	[ "$(differences "$1" probe 0 0 1024 768)" -gt 0 ]
}

window_equals()
{
	shot probe
	[ "$(differences "$1" probe 0 0 1024 768)" -eq 0 ]
}

# The colour of a screenshot's pixel as "r g b".
colour_at()
{
	local r g b
	read -r r g b < <("$xwin" pixel "$work/$1.png" "$2" "$3")
	echo "$r $g $b"
}

# Two screenshots a moment apart that agree: the frame has settled.
settled()
{
	shot settle-a
	sleep 0.2
	shot settle-b
	[ "$(differences settle-a settle-b 0 0 1024 768)" -eq 0 ]
}

settle_as()
{
	wait_for 10 settled || fail "the window kept changing while nothing should move"
	cp "$work/settle-b.png" "$work/$1.png"
}

have_picture()
{
	[ -f "$resources/Images/$1" ]
}

# The first Button of the list that selects by type (or, lacking one, any
# select Button), as "left top width height name"; the layout of the file in
# lines is free.
select_button()
{
	tr -s ' \t\r\n' '\n\n\n\n' <"$resources/buttons" | grep -v '^$' | paste -d ' ' - - - - - \
		| awk '$5 ~ /^select_/ && $5 != "select_all" { print; found = 1; exit }
			$5 == "select_all" && !any { any = $0 }
			END { if(!found && any) print any }'
}

start_of_run()
{
	log_has $'Beginning log\nINFO:    Main started\nINFO:    RNG seeded\nINFO:    Initiating interface\nINFO:    Loading behaviours' \
		&& [[ "$(log_text)" == "Beginning log"* ]]
}

fps_title='^FPS: [0-9]+(\.[0-9]+)?(e[+-][0-9]+)?\. Velmor!$'

title_shows_rate()
{
	[[ "$(xdotool getwindowname "$window")" =~ $fps_title ]]
}

session()
{
	make_game_folder
	start_game
	wait_for_window
	pass "the window appeared"

	# Until the loop's first pass has measured, the title is the game's name:
	# a title read before the loop began must be exactly that.
	local title loop_started=no
	title=$(xdotool getwindowname "$window")
	log_has "INFO:    Entering interface loop" && loop_started=yes
	if [ "$title" = "Velmor!" ]; then
		pass "the first title is \"Velmor!\""
	elif [ "$loop_started" = yes ] && [[ "$title" =~ $fps_title ]]; then
		pass "the title already shows the rate: \"$title\""
	else
		fail "unexpected first title \"$title\" (loop started: $loop_started)"
	fi
	wait_for 10 title_shows_rate || fail "the title never showed the rate: \"$(xdotool getwindowname "$window")\""
	pass "the title turns to \"$(xdotool getwindowname "$window")\""
	window_size_is 1024x768 || fail "the window is $(window_size), not 1024x768"
	pass "the window is 1024 x 768"
	wait_for 10 start_of_run || fail "the log does not begin as a run should"
	pass "the log begins with the start-up entries"

	# The pointer rests over the middle of the board, away from the edges
	# that scroll and from the Buttons.
	xdotool mousemove --window "$window" 400 280
	focus_window

	# Pause first: the board stands still for every check that follows.
	press_key space
	pass "a key press logs \"INFO:    Pressed key\""
	settle_as help

	press_key slash
	if have_picture Help.png; then
		wait_for 10 board_differs_from help || fail "Slash did not hide the help picture"
		pass "Slash changes the frame"
	else
		skip "Resources/Images/Help.png is missing: cannot check that Slash hides the help picture"
	fi
	settle_as board

	# Paused: a second and a half later the board is exactly the same.
	sleep 1.5
	shot board-later
	[ "$(differences board board-later 0 0 800 560)" -eq 0 ] || fail "the board moved while paused"
	pass "Space pauses the match"

	# The checkerboard of 2-pixel cells from the top-left corner.
	count_checker board 2 0 0
	[ "$mismatch" -eq 0 ] && [ "$match" -gt 400000 ] \
		|| fail "the board is no checkerboard of 2 x 2 cells (match $match, mismatch $mismatch)"
	pass "the board shows its grey checkerboard ($match cells' pixels)"

	# The two kings in their corners, with their cover: the player plays
	# White, so White's cover is green and Black's magenta.
	local board_green board_magenta white_green white_magenta black_green black_magenta
	count_shades board 0 0 800 560
	board_green=$green
	board_magenta=$magenta
	local board_grey=$grey board_other=$other
	count_shades board 0 0 40 40
	black_green=$green
	black_magenta=$magenta
	local black_other=$other
	[ "$other" -gt 0 ] || fail "no piece near the Black king's corner (0, 0)"
	[ "$magenta" -gt 0 ] || fail "no magenta cover around the Black king"
	count_shades board 760 520 40 40
	white_green=$green
	white_magenta=$magenta
	[ "$other" -gt 0 ] || fail "no piece near the White king's corner (798, 558)"
	[ "$green" -gt 0 ] || fail "no green cover around the White king"
	pass "both kings show, green around White's and magenta around Black's"

	# Tab: the player takes Black; the tints swap, nothing else on the board.
	local panel_white
	panel_white=$(brightness board 900 700)
	press_key Tab
	wait_for 10 board_differs_from board || fail "Tab did not change the board"
	settle_as black
	count_shades black 0 0 800 560
	[ "$green" -eq "$board_magenta" ] && [ "$magenta" -eq "$board_green" ] \
		&& [ "$grey" -eq "$board_grey" ] && [ "$other" -eq "$board_other" ] \
		|| fail "Tab did not swap green and magenta exactly ($board_green/$board_magenta became $green/$magenta)"
	count_shades black 0 0 40 40
	[ "$green" -eq "$black_magenta" ] && [ "$magenta" -eq "$black_green" ] \
		|| fail "the Black king's cover did not turn green"
	count_shades black 760 520 40 40
	[ "$magenta" -eq "$white_green" ] && [ "$green" -eq "$white_magenta" ] \
		|| fail "the White king's cover did not turn magenta"
	pass "Tab swaps green and magenta around the kings"
	if have_picture Interface.png; then
		local panel_black
		panel_black=$(brightness black 900 700)
		[ "$panel_white" -ge 128 ] || fail "White's panel half is not light at (900, 700): $panel_white"
		[ "$panel_black" -lt 128 ] || fail "Black's panel half is not dark at (900, 700): $panel_black"
		pass "Tab turns the panel from its light half ($panel_white) to its dark half ($panel_black)"
	else
		skip "Resources/Images/Interface.png is missing: cannot check the panel halves"
	fi
	press_key Tab
	wait_for 10 board_equals board || fail "a second Tab did not bring back White's board"
	pass "a second Tab brings the board back"

	# M: the overview. Its map in the panel's lower-right corner marks the
	# player's king in gold and the enemy's in red, at the map pixels of the
	# corners (0, 0) and (399, 279): (813, 566) and (1012, 705).
	local own_king="255 204 0" enemy_king="235 40 40"
	press_key m
	wait_for 10 window_differs_from board || fail "M did not show the overview"
	settle_as overview
	[ "$(colour_at overview 1012 705)" = "$own_king" ] \
		|| fail "the map does not mark White's own king at (1012, 705): $(colour_at overview 1012 705)"
	[ "$(colour_at overview 813 566)" = "$enemy_king" ] \
		|| fail "the map does not mark the enemy king at (813, 566): $(colour_at overview 813 566)"
	press_key Tab
	wait_for 10 window_differs_from overview || fail "Tab did not change the overview"
	settle_as overview-black
	[ "$(colour_at overview-black 813 566)" = "$own_king" ] && [ "$(colour_at overview-black 1012 705)" = "$enemy_king" ] \
		|| fail "after Tab the map does not mark Black's king as the player's"
	press_key Tab
	pass "M shows the map with both kings marked, for either side"
	# Off again, the window is today's picture, pixel for pixel.
	press_key m
	wait_for 10 window_equals board || fail "a second M did not bring back the window as it was"
	pass "a second M brings back the window pixel for pixel"

	# The wheel over the middle of the board zooms about the pointer: cells
	# of 3 pixels, the board's corner at (-200, -140).
	local before_log
	before_log=$(log_text)
	xdotool click 4
	wait_for 10 board_differs_from board || fail "the wheel did not zoom"
	settle_as zoom-middle
	count_checker zoom-middle 3 -200 -140
	[ "$mismatch" -eq 0 ] && [ "$match" -gt 400000 ] \
		|| fail "one wheel step did not make 3-pixel cells about the pointer (match $match, mismatch $mismatch)"
	pass "the wheel makes the cells bigger, about the pointer"
	xdotool click 5
	wait_for 10 board_equals board || fail "the wheel back did not restore the board"

	# Zoomed about the top-left corner, the Black king's picture grows.
	xdotool mousemove --window "$window" 0 0
	xdotool click 4
	xdotool click 4
	wait_for 10 board_differs_from board || fail "the wheel did not zoom at the corner"
	settle_as zoom-corner
	count_checker zoom-corner 4 0 0
	[ "$mismatch" -eq 0 ] || fail "two wheel steps did not make 4-pixel cells from the corner"
	count_shades zoom-corner 0 0 80 80
	[ "$other" -gt "$black_other" ] \
		|| fail "the pieces at the corner did not grow ($black_other pixels before, $other after)"
	pass "the king's picture grows with the zoom ($black_other pixels, then $other)"
	xdotool click 5
	xdotool click 5
	wait_for 10 board_equals board || fail "zooming out did not restore the board"
	[ "$(log_text)" = "$before_log" ] || fail "the mouse wheel was logged"
	xdotool mousemove --window "$window" 400 280

	# Space again: the match runs on.
	press_key space
	wait_for 10 board_differs_from board || fail "the match did not run on after the second Space"
	pass "a second Space resumes the match"

	# A selection drag and a click on a select Button: nothing is logged.
	before_log=$(log_text)
	xdotool mousemove --window "$window" 100 100 mousedown 1
	xdotool mousemove --window "$window" 200 200
	xdotool mousemove --window "$window" 300 300 mouseup 1
	local button
	if [ -f "$resources/buttons" ] && button=$(select_button) && [ -n "$button" ]; then
		local left top width height name
		read -r left top width height name <<<"$button"
		xdotool mousemove --window "$window" $((left + width / 2)) $((top + height / 2))
		xdotool click 1
		xdotool mousemove --window "$window" 400 280
		pass "clicked the Button $name"
	else
		skip "Resources/buttons is missing or has no select Button: cannot click one"
	fi
	# A key after the mouse input comes through once the game has handled
	# all of it: the game still answers, and the mouse was not logged.
	press_key slash
	game_running || fail "the game ended after the mouse input"
	[ "$(log_text)" = "$before_log"$'\nINFO:    Pressed key' ] \
		|| fail "mouse input was logged: $(diff <(echo "$before_log") <(log_text) | tail -n 5)"
	pass "mouse drags and clicks log nothing"

	# Too small a window grows back to the minimum, with both warnings.
	xdotool windowsize "$window" 800 600
	wait_for 10 log_has $'\nINFO:    Resized window\nWARNING: Window width too small, reverting to minimum\nWARNING: Window height too small, reverting to minimum' \
		|| fail "resizing to 800 x 600 did not log the two warnings"
	wait_for 10 window_size_is 1024x768 || fail "the window stayed $(window_size)"
	pass "a resize to 800 x 600 returns to 1024 x 768"

	# The close button: logged, the loop ends, the log ends without a line
	# break and the game exits with 0.
	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"
	log_has $'\nINFO:    Clicked close' || fail "closing was not logged"
	log_ends_with $'\nINFO:    Interface loop done' \
		|| fail "the log does not end with \"INFO:    Interface loop done\" and no line break"
	pass "closing logs \"Clicked close\", ends the log with \"Interface loop done\" and exits with 0"
}

readonly_folder()
{
	make_game_folder
	# Root writes anywhere, so then the game runs as "nobody", to whom the
	# folder is read-only.
	local as_user=()
	if [ "$(id -u)" -eq 0 ]; then
		as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
		cp "$velmor" "$work/velmor"
		velmor=$work/velmor
		chmod -R a+rX "$work"
		if ! "${as_user[@]}" test -r "$game/Resources/AI/behaviours"; then
			skip "\"nobody\" cannot reach $work: cannot run the game in a read-only folder"
			return
		fi
	else
		chmod a-w "$game"
	fi
	start_game "${as_user[@]}"
	wait_for_window
	# The window shows before the data set is loaded: the time allowed for
	# the board below starts once the frame loop runs.
	wait_for 10 title_shows_rate || fail "the title never showed the rate: \"$(xdotool getwindowname "$window")\""
	xdotool mousemove --window "$window" 400 280
	focus_window
	# Without a log the keys still act: Slash hides the help over the board.
	xdotool key space slash
	wait_for 10 board_shows || fail "the board does not show"
	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"
	[ ! -e "$log" ] || fail "a log was written into the read-only folder"
	pass "in a read-only folder the game runs without a log and exits with 0"
}

no_resources()
{
	make_game_folder empty
	start_game
	local status=0
	game_status || status=$?
	[ "$status" -eq 1 ] || fail "the game ended with status $status, not 1"
	local reason
	reason=$(grep '^ERROR:   ' "$log" | head -n 1)
	reason=${reason#ERROR:   }
	[ -n "$reason" ] || fail "the log has no ERROR entry"
	grep -qF -- "$reason" "$work/stderr" || fail "the error \"$reason\" is not on standard error"
	pass "without Resources/ start-up ends with status 1: \"$reason\""
}

# The middle of the named Button of the data set's list, as "x y".
button_centre()
{
	tr -s ' \t\r\n' '\n\n\n\n' <"$resources/buttons" | grep -v '^$' | paste -d ' ' - - - - - \
		| awk -v name="$1" '$5 == name { print int($1 + $3 / 2), int($2 + $4 / 2); found = 1; exit }
			END { exit !found }'
}

click_button()
{
	local x y
	read -r x y < <(button_centre "$1") || fail "the Button list has no $1"
	xdotool mousemove --window "$window" "$x" "$y"
	xdotool click 1
	xdotool mousemove --window "$window" 400 280
}

replay_file()
{
	recorded=$(find "$game/replays" -maxdepth 1 -type f -name '*.velmor-replay' 2>/dev/null | head -n 1)
	[ -n "$recorded" ]
}

file_has_line()
{
	grep -q "$2" "$1"
}

title_is()
{
	[[ "$(xdotool getwindowname "$window")" =~ $1 ]]
}

replay_session()
{
	[ -n "$sim" ] || fail "the replay scenario needs velmor-sim as its fifth argument"
	[ -f "$resources/buttons" ] || fail "the replay scenario clicks the data set's Buttons: Resources/buttons is missing"
	make_game_folder
	game_args=(--record --seed 1234)
	start_game
	wait_for_window
	wait_for 10 title_shows_rate || fail "the title never showed the rate"
	xdotool mousemove --window "$window" 400 280
	timeout 5 xdotool windowfocus --sync "$window"
	press_key slash

	# Orders of several kinds by real input, some of them while paused.
	xdotool mousemove --window "$window" 500 300 mousedown 1
	xdotool mousemove --window "$window" 650 450
	xdotool mousemove --window "$window" 799 559 mouseup 1
	xdotool mousemove --window "$window" 300 200 mousedown 3
	xdotool mousemove --window "$window" 340 240 mouseup 3
	click_button select_all
	press_key Delete
	press_key space
	click_button speed_pawn
	click_button ai_rook
	click_button select_pawn
	press_key space
	press_key Tab
	click_button select_all
	press_key Delete
	press_key Tab
	wait_for 10 replay_file || fail "no recording appeared under replays/"
	pass "recording to $(basename "$recorded")"

	# Past the hash of step 600, then the close button ends the recording.
	wait_for 60 file_has_line "$recorded" '^hash 600 ' || fail "the recording never reached step 600"
	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"

	local name count
	name=$(basename "$recorded")
	count=$(find "$game/replays" -type f | wc -l)
	[ "$count" -eq 1 ] || fail "$count files under replays/, not one"
	[[ "$name" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{4}-seed-1234\.velmor-replay$ ]] \
		|| fail "the recording is named \"$name\", not by the start time and the seed"
	log_has $'\nINFO:    Recording the match to replays/'"$name" || fail "the log does not say where it records"
	pass "the recording is named by the start time and the seed: $name"

	local digest
	digest=$(cd "$game" && "$sim" --data-digest) || fail "velmor-sim --data-digest failed"
	[ "$(head -n 3 "$recorded")" = $'velmor-replay 1\nseed 1234\ndata '"$digest" ] \
		|| fail "the head of the recording is not the seed and the data set's digest: $(head -n 3 "$recorded")"
	local kind
	for kind in select order select_type speed behaviour sell; do
		grep -qE "^[0-9]+ (White|Black) $kind " "$recorded" || grep -qE "^[0-9]+ (White|Black) $kind\$" "$recorded" \
			|| fail "the recording holds no \"$kind\" order"
	done
	grep -qE '^[0-9]+ Black select 0 0 401 281$' "$recorded" || fail "Black's orders after Tab were not recorded"
	local paused
	paused=$(grep -E '^[0-9]+ White (speed Pawn|behaviour Rook|select_type Pawn only)$' "$recorded" | cut -d ' ' -f 1 | sort -u)
	[ "$(echo "$paused" | wc -l)" -eq 1 ] || fail "the orders given while paused do not share one step: $paused"
	local last_line end_step hashes
	last_line=$(tail -n 1 "$recorded")
	[[ "$last_line" =~ ^end\ ([0-9]+)\ running$ ]] || fail "the recording does not end with its end record: $last_line"
	end_step=${BASH_REMATCH[1]}
	hashes=$(grep -c '^hash ' "$recorded")
	pass "the recording holds the orders, $hashes hashes and ends at step $end_step"

	local out replay_status=0
	out=$(cd "$game" && "$sim" --replay "replays/$name" 2>&1) || replay_status=$?
	[ "$replay_status" -eq 0 ] || fail "velmor-sim --replay exited with $replay_status: $out"
	[ "$out" = "replay replays/$name: $hashes hashes matched, step $end_step, result running" ] \
		|| fail "velmor-sim --replay said: $out"
	pass "velmor-sim replays it: $out"

	# Watching it in the window: the speed in the title, the player's orders
	# dropped, the end of the recording reached with every hash matching.
	game_args=(--replay "replays/$name")
	start_game
	wait_for_window
	wait_for 10 title_is '^FPS: .*\. Replay speed 1\. Velmor!$' \
		|| fail "the title does not show the replay's speed: \"$(xdotool getwindowname "$window")\""
	xdotool mousemove --window "$window" 400 280
	timeout 5 xdotool windowfocus --sync "$window"
	# The keypad's plus is one key; the main keyboard's needs Shift, which
	# would log a press of its own.
	press_key KP_Add
	wait_for 10 title_is '^FPS: .*\. Replay speed 2\. Velmor!$' \
		|| fail "+ did not make it speed 2: \"$(xdotool getwindowname "$window")\""
	press_key KP_Add
	press_key KP_Add
	press_key minus
	wait_for 10 title_is '^FPS: .*\. Replay speed 4\. Velmor!$' || fail "+, + and - did not make it speed 4"
	pass "+ and - change the speed shown in the title"
	click_button select_all
	press_key Delete
	wait_for 90 log_has $'\nINFO:    Replay finished at step '"$end_step: $hashes hashes matched" \
		|| fail "watching did not reach the end of the recording: $(grep -E 'Replay|ERROR' "$log" | tail -n 3)"
	! grep -q '^ERROR:' "$log" || fail "watching logged an error: $(grep '^ERROR:' "$log")"
	"$xwin" close "$window" || fail "could not ask the window to close"
	status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status after the replay"
	[ "$(find "$game/replays" -type f | wc -l)" -eq 1 ] || fail "watching wrote a recording"
	pass "--replay plays the recording to step $end_step with every hash matching, whatever the player clicks"
}

# Ctrl+C in the game's terminal (SIGINT) or a session manager's SIGTERM ends
# the game as the close button does: the recording gets its closing hash and
# end record, the log its last entries, and the status is 0.
signal_session()
{
	[ -n "$sim" ] || fail "the signal scenario needs velmor-sim as its fifth argument"
	make_game_folder
	local signal
	for signal in TERM INT; do
		rm -f "$game/stopped.velmor-replay"
		game_args=(--seed 77 --record stopped.velmor-replay)
		start_game
		wait_for_window
		wait_for 60 file_has_line "$game/stopped.velmor-replay" '^hash 600 ' \
			|| fail "the recording never reached step 600"
		kill "-$signal" "$game_pid"
		local status=0
		game_status || status=$?
		[ "$status" -eq 0 ] || fail "after SIG$signal the game exited with status $status"
		local last_line
		last_line=$(tail -n 1 "$game/stopped.velmor-replay")
		[[ "$last_line" =~ ^end\ [0-9]+\ running$ ]] || fail "after SIG$signal the recording ends with: $last_line"
		log_ends_with $'\nINFO:    Interface loop done' || fail "after SIG$signal the log ends: $(tail -n 3 "$log")"
		local out
		out=$(cd "$game" && "$sim" --replay stopped.velmor-replay 2>&1) || fail "the recording does not replay: $out"
		pass "SIG$signal ends the game with a complete recording and log: $out"
	done
}

# The window of the game that is not the host's.
find_joiner_window()
{
	joiner_window=$(xdotool search --onlyvisible --name 'Velmor!$' 2>/dev/null | grep -vx "$host_window" | head -n 1)
	[ -n "$joiner_window" ]
}

find_watcher_window()
{
	watcher_window=$(xdotool search --onlyvisible --name 'Velmor!$' 2>/dev/null \
		| grep -vx -e "$host_window" -e "$joiner_window" | head -n 1)
	[ -n "$watcher_window" ]
}

watcher_log_has()
{
	[[ "$(cat "$work/watcher/Velmor.log" 2>/dev/null)" == *"$1"* ]]
}

watcher_ended()
{
	! kill -0 "$watcher_pid" 2>/dev/null
}

joiner_ended()
{
	! kill -0 "$joiner_pid" 2>/dev/null
}

joiner_log_has()
{
	[[ "$(cat "$joiner/Velmor.log" 2>/dev/null)" == *"$1"* ]]
}

# The order lines of a recording: what both players' matches applied, and when.
order_lines()
{
	grep -E '^[0-9]+ (White|Black) ' "$1"
}

same_orders()
{
	[ -f "$1" ] && [ -f "$2" ] && [ -n "$(order_lines "$1")" ] && [ "$(order_lines "$1")" = "$(order_lines "$2")" ]
}

has_orders_of()
{
	grep -qE "^[0-9]+ White select " "$1" && grep -qE "^[0-9]+ White order " "$1"
}

# Shoots the window, raised above the other game's, once its frame has
# settled: an X server without a compositor shows a covered window's pixels
# nowhere.
shot_raised()
{
	window=$1
	xdotool windowraise "$window"
	settled || return 1
	cp "$work/settle-b.png" "$work/$2.png"
}

# The joiner's board shows what the host's does at the same step, the cover
# seen from Black's side. The joiner's window, which blinks nothing, must
# settle; the host's selected pieces blink out a quarter of the time, and
# Tab's notice stands over its board for a while: its window is shot as it
# is, and a few tries are allowed.
boards_agree()
{
	same=
	differ=
	if ! shot_raised "$joiner_window" joiner-board; then
		differ="the joiner's window kept changing: not"
		return 1
	fi
	window=$host_window
	xdotool windowraise "$window"
	shot host-board
	read -r _ same _ differ < <("$xwin" sides "$work/host-board.png" "$work/joiner-board.png" 0 0 800 560)
	[ "$differ" = 0 ] && [ "$same" -gt 400000 ]
}

# Sets match and mismatch: the text, drawn as a notice over the board is,
# against the red pixels of the screenshot's notice.
read_notice()
{
	read -r _ match _ mismatch < <("$xwin" words "$work/$1.png" "$resources/Fonts/trabajo/Trabajo.otf" 24 400 16 "$2")
	[ -n "$mismatch" ] || fail "could not read the notice of the screenshot $1"
}

# The notice over the board of the window, shot as the name, reads the text.
notice_reads()
{
	shot "$1"
	read_notice "$1" "$2"
	[ "$match" -gt 100 ] && [ "$mismatch" -eq 0 ]
}

# Two games on one display, each in its own folder, play one match over
# loopback on a port the system picks.
network_session()
{
	[ -n "$sim" ] || fail "the network scenario needs velmor-sim as its fifth argument"
	make_game_folder
	joiner=$work/joiner
	mkdir -p "$joiner"
	cp -R "$resources" "$joiner/Resources"

	game_args=(--host 127.0.0.1:0 --seed 4321 --record host.velmor-replay)
	start_game
	wait_for_window
	host_window=$window
	wait_for 10 log_has "INFO:    Waiting for a player on port " || fail "the host does not say where it waits"
	local port
	port=$(grep -oE 'Waiting for a player on port [0-9]+' "$log" | grep -oE '[0-9]+$' | head -n 1)
	[ -n "$port" ] && [ "$port" -ne 0 ] || fail "the host waits on no port it names"
	settle_as waiting
	pass "the host waits for a player on port $port, its match standing still"

	(cd "$joiner" && exec "$velmor" --join "127.0.0.1:$port" --record joiner.velmor-replay) \
		>"$work/joiner-stdout" 2>"$work/joiner-stderr" &
	joiner_pid=$!
	wait_for 10 find_joiner_window || fail "no joiner's window appeared within 10 s"
	wait_for 10 log_has "INFO:    A player joined: the match starts from seed 4321, this side plays White" \
		|| fail "the host did not welcome the player: $(tail -n 3 "$log")"
	wait_for 10 joiner_log_has "INFO:    Joined 127.0.0.1:$port: the match starts from seed 4321, this side plays Black" \
		|| fail "the joiner did not start: $(tail -n 3 "$joiner/Velmor.log")"
	wait_for 10 board_differs_from waiting || fail "the host's match did not start"
	pass "both games start the match of seed 4321, the host as White"

	# A selection and an order in the host's window, and Tab, which switches
	# no side in a network match. The joiner's window opened over the host's:
	# the host's is raised to take the pointer.
	window=$host_window
	xdotool windowraise "$window"
	timeout 5 xdotool windowfocus --sync "$window"
	press_key Tab
	xdotool mousemove --window "$window" 500 300 mousedown 1
	xdotool mousemove --window "$window" 650 450
	xdotool mousemove --window "$window" 799 559 mouseup 1
	xdotool mousemove --window "$window" 300 200 mousedown 3
	xdotool mousemove --window "$window" 340 240 mouseup 3
	wait_for 10 has_orders_of "$game/host.velmor-replay" || fail "the host's orders were not recorded for White"
	wait_for 10 has_orders_of "$joiner/joiner.velmor-replay" || fail "the host's orders did not reach the joiner's match"
	grep -qE '^[0-9]+ Black ' "$game/host.velmor-replay" && fail "Tab gave the host Black's side"
	local given
	given=$(grep -E '^[0-9]+ White (select|order) ' "$game/host.velmor-replay")
	[ "$given" = "$(grep -E '^[0-9]+ White (select|order) ' "$joiner/joiner.velmor-replay")" ] \
		|| fail "the joiner's match applied the orders otherwise: $given"
	pass "the host's selection and order apply at the same steps in the joiner's match: $(echo $given)"

	# Control groups and rallies travel as every order does: Control and 1
	# makes the host's selection group 1, 1 selects it again, and a right
	# drag with Shift held sets a rally; the joiner makes its own group 2.
	# Both matches apply them at the same steps, and nobody is disconnected.
	# Control and 1 are two key presses, each logged.
	local keys_before
	keys_before=$(pressed_keys)
	xdotool key ctrl+1
	wait_for 10 pressed_keys_are $((keys_before + 2)) || fail "Control and 1 did not log two key presses"
	press_key 1
	# The game asks whether Shift is held as it takes the drag's release,
	# which a slow build does after xdotool is done: Shift stays down until
	# the rally is in the host's recording.
	rallied()
	{
		grep -qE '^[0-9]+ White rally [A-Za-z]+ ' "$game/host.velmor-replay"
	}
	xdotool keydown shift
	xdotool mousemove --window "$window" 200 100 mousedown 3
	xdotool mousemove --window "$window" 260 160 mouseup 3
	wait_for 10 rallied || { xdotool keyup shift; fail "a right drag with Shift held gave no rally"; }
	xdotool keyup shift
	window=$joiner_window
	xdotool windowraise "$window"
	timeout 5 xdotool windowfocus --sync "$window"
	xdotool mousemove --window "$window" 0 0 mousedown 1
	xdotool mousemove --window "$window" 300 200
	xdotool mousemove --window "$window" 400 280 mouseup 1
	xdotool key ctrl+2
	window=$host_window
	xdotool windowraise "$window"
	timeout 5 xdotool windowfocus --sync "$window"
	groups_and_rallies()
	{
		grep -qE '^[0-9]+ White group_set 1$' "$1" && grep -qE '^[0-9]+ White group_select 1$' "$1" \
			&& grep -qE '^[0-9]+ White rally [A-Za-z]+ ' "$1" && grep -qE '^[0-9]+ Black group_set 2$' "$1"
	}
	wait_for 10 groups_and_rallies "$game/host.velmor-replay" \
		|| fail "the host's recording lacks the groups and rallies: $(grep -E 'group|rally' "$game/host.velmor-replay")"
	wait_for 10 groups_and_rallies "$joiner/joiner.velmor-replay" \
		|| fail "the joiner's recording lacks the groups and rallies: $(grep -E 'group|rally' "$joiner/joiner.velmor-replay")"
	local grouped
	grouped=$(grep -E '^[0-9]+ (White|Black) (group_|rally)' "$game/host.velmor-replay")
	[ "$grouped" = "$(grep -E '^[0-9]+ (White|Black) (group_|rally)' "$joiner/joiner.velmor-replay")" ] \
		|| fail "the joiner's match applied the groups and rallies otherwise: $grouped"
	! grep -q "Disconnected\|The other player left" "$log" "$joiner/Velmor.log" \
		|| fail "a group or a rally ended the match: $(grep -h "Disconnected\|left" "$log" "$joiner/Velmor.log")"
	pass "control groups and a rally of both players apply at the same steps in both matches: $(echo $grouped)"
	# The selections so far of both sides, which nobody else adds to.
	given=$(grep -E '^[0-9]+ (White|Black) (select|order) ' "$game/host.velmor-replay")

	# Space in the host's window pauses both matches at one step, after the
	# orders: the joiner's window shows the pieces where the host's shows
	# them, the selected ones where the order sent them, pixel for pixel,
	# with green and magenta swapped. Each window is raised to be shot; the
	# host's keeps the focus.
	press_key space
	local same= differ=
	wait_for 20 boards_agree \
		|| fail "the joiner's board does not show the host's match: $same pixels agree, $differ differ"
	cp "$work/joiner-board.png" "$work/joiner-paused.png"
	cp "$work/host-board.png" "$work/host-paused.png"
	pass "paused, the joiner's board shows the host's pieces pixel for pixel, the selected ones where the order took them, the cover seen from Black's side"
	press_key space
	window=$joiner_window
	xdotool windowraise "$window"
	wait_for 10 board_differs_from joiner-paused || fail "the joiner's match did not resume"
	window=$host_window
	xdotool windowraise "$window"
	wait_for 10 board_differs_from host-paused || fail "the host's match did not resume"
	pass "Space in the host's window pauses and resumes both"

	# The joiner leaves: the host says so over its board within five
	# seconds, and stands. The notice is read back against the text drawn
	# alone; while both played, no such notice showed.
	read_notice host-paused "The other player left"
	[ "$match" -eq 0 ] || fail "the host's window showed \"The other player left\" before anybody left"
	"$xwin" close "$joiner_window" || fail "could not ask the joiner's window to close"
	local gone=$SECONDS
	wait_for 10 log_has "INFO:    The other player left at step " || fail "the host did not tell the other player left"
	[ $((SECONDS - gone)) -le 5 ] || fail "the host told the other player left after $((SECONDS - gone)) s"
	window=$host_window
	local match= mismatch=
	wait_for 10 notice_reads left "The other player left" \
		|| fail "the host's window does not show \"The other player left\" over the board ($match red pixels agree, $mismatch differ)"
	local words=$match
	read_notice left "Waiting for the other player"
	[ "$mismatch" -gt 0 ] || fail "the notice reads as any text"
	wait_for 15 joiner_ended || fail "the joiner's game did not end"
	wait "$joiner_pid" || fail "the joiner's game exited with status $?"
	pass "closing the joiner's window shows \"The other player left\" over the host's board ($words pixels of the words)"

	# The host's match stood from the step the other player left at, paused
	# for that player to join again.
	local left_at
	left_at=$(grep -oE 'The other player left at step [0-9]+' "$log" | grep -oE '[0-9]+$')
	[ -n "$left_at" ] || fail "the host names no step the other player left at"
	wait_for 5 log_has "INFO:    Waiting up to 120 seconds for the player of Black to join again on port $port" \
		|| fail "the host does not wait for the player to join again"

	# The joiner starts again and joins the same host: it is sent the match
	# as it stands, and both go on from the step the other player left at.
	(cd "$joiner" && exec "$velmor" --join "127.0.0.1:$port" --record again.velmor-replay) \
		>"$work/joiner-stdout" 2>"$work/joiner-stderr" &
	joiner_pid=$!
	wait_for 10 find_joiner_window || fail "no joiner's window appeared again within 10 s"
	wait_for 10 log_has "INFO:    The player of Black joined again: the match goes on from step $left_at" \
		|| fail "the host did not take the player back: $(tail -n 3 "$log")"
	wait_for 10 joiner_log_has "the match of seed 4321 goes on from step $left_at, this side plays Black" \
		|| fail "the joiner did not go on with the host's match: $(tail -n 3 "$joiner/Velmor.log")"
	window=$host_window
	xdotool windowraise "$window"
	wait_for 10 board_differs_from left || fail "the host's match did not go on"
	pass "the joiner started again goes on with the match from step $left_at on both screens"

	# A third game watches: it is sent the match as it stands and follows
	# it on its own board. A drag and a right click in its window give no
	# orders: the host's recording keeps only the host's.
	local watcher=$work/watcher
	mkdir -p "$watcher"
	cp -R "$resources" "$watcher/Resources"
	(cd "$watcher" && exec "$velmor" --watch "127.0.0.1:$port") >"$work/watcher-stdout" 2>"$work/watcher-stderr" &
	watcher_pid=$!
	wait_for 10 find_watcher_window || fail "no watcher's window appeared within 10 s"
	wait_for 10 watcher_log_has "INFO:    Watching 127.0.0.1:$port: the match of seed 4321 from step " \
		|| fail "the watcher did not take the host's match: $(tail -n 3 "$watcher/Velmor.log")"
	window=$watcher_window
	xdotool windowraise "$window"
	shot watching
	wait_for 10 board_differs_from watching || fail "the watcher's board stands still"
	xdotool mousemove --window "$window" 100 100 mousedown 1
	xdotool mousemove --window "$window" 400 300
	xdotool mousemove --window "$window" 790 550 mouseup 1
	xdotool mousemove --window "$window" 300 200 mousedown 3
	xdotool mousemove --window "$window" 340 240 mouseup 3
	"$xwin" close "$watcher_window" || fail "could not ask the watcher's window to close"
	wait_for 15 watcher_ended || fail "the watcher's game did not end"
	wait "$watcher_pid" || fail "the watcher's game exited with status $?"
	! grep -q '^ERROR:' "$watcher/Velmor.log" || fail "the watcher logged an error: $(grep '^ERROR:' "$watcher/Velmor.log")"
	[ "$(grep -E '^[0-9]+ (White|Black) (select|order) ' "$game/host.velmor-replay")" = "$given" ] \
		|| fail "the watcher's drag and click reached the match"
	! grep -q 'Disconnected a watcher' "$log" || fail "the watcher sent the host more than its hello: $(grep 'watcher' "$log")"
	pass "a watcher follows the match on its own board, and its drag and click give no orders"

	"$xwin" close "$joiner_window" || fail "could not ask the joiner's window to close"
	wait_for 15 joiner_ended || fail "the joiner's game did not end"
	wait "$joiner_pid" || fail "the joiner's game exited with status $?"
	wait_for 10 log_has "INFO:    The other player left at step " || fail "the host did not tell the other player left"
	"$xwin" close "$host_window" || fail "could not ask the host's window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the host's game exited with status $status"
	same_orders "$game/host.velmor-replay" "$joiner/again.velmor-replay" \
		|| fail "the host's recording and the rejoined joiner's hold different orders"
	# The first joiner's orders are the host's up to the step it left at.
	local first host_part
	first=$(order_lines "$joiner/joiner.velmor-replay" | awk -v s="$left_at" '$1 <= s')
	host_part=$(order_lines "$game/host.velmor-replay" | awk -v s="$left_at" '$1 <= s')
	[ -n "$first" ] && [ "$first" = "$host_part" ] \
		|| fail "up to step $left_at the first joiner's recording holds other orders than the host's"
	local ended_at
	ended_at=$(tail -n 1 "$game/host.velmor-replay" | grep -oE '^end [0-9]+' | grep -oE '[0-9]+$')
	[ -n "$ended_at" ] && [ "$ended_at" -gt "$left_at" ] \
		|| fail "the host's match did not go on past step $left_at: it ended at step $ended_at"
	pass "the host's match stood at step $left_at and went on to step $ended_at with the player joined again"
	local file out
	for file in "$game/host.velmor-replay" "$joiner/joiner.velmor-replay" "$joiner/again.velmor-replay"; do
		out=$(cd "$game" && "$sim" --replay "$file" 2>&1) || fail "velmor-sim --replay $(basename "$file"): $out"
	done
	pass "the recordings hold the same orders and replay: $out"
}

# The installed game, as a player starts it: from the desktop's menu, in a
# folder of no concern to it. The repository's tools give the lines to agree
# with.
installed_game()
{
	[ -n "$root" ] || fail "the installed scenario needs velmor-sim and the package root as its last arguments"
	local games=$root/usr/games repository
	repository=$(dirname "$resources")
	make_game_folder empty

	# The tools find the installed data set from wherever they are started,
	# through a link too, and play the very match of the repository.
	local expected line
	expected=$(cd "$repository" && "$sim" --seed 1) || fail "velmor-sim --seed 1 failed in the repository"
	line=$(cd "$game" && "$games/velmor-sim" --seed 1) || fail "the installed velmor-sim --seed 1 failed: $line"
	[ "$line" = "$expected" ] || fail "the installed velmor-sim says \"$line\", the repository's \"$expected\""
	mkdir -p "$work/bin"
	ln -s "$games/velmor-sim" "$work/bin/velmor-sim"
	line=$(cd "$game" && "$work/bin/velmor-sim" --seed 1) || fail "velmor-sim through a link failed: $line"
	[ "$line" = "$expected" ] || fail "velmor-sim through a link says \"$line\""
	pass "the installed velmor-sim --seed 1 says what the repository's says: $(head -n 1 <<<"$line")"
	line=$(cd "$game" && "$games/velmor-check" | tail -n 1) || fail "the installed velmor-check finds errors"
	[ "$line" = "$(cd "$repository" && "$(dirname "$sim")/velmor-check" | tail -n 1)" ] \
		|| fail "the installed velmor-check says \"$line\""
	pass "the installed velmor-check checks the installed data set: $line"

	# The desktop entry starts the game by the name of a program on the PATH.
	local entry=$root/usr/share/applications/velmor.desktop command
	command=$(sed -n 's/^Exec=//p' "$entry")
	[[ "$command" =~ ^[a-z-]+$ ]] && [ -x "$games/$command" ] \
		|| fail "the desktop entry's Exec=$command names no installed program"
	local state=$work/home/state
	log=$state/velmor/Velmor.log
	velmor=$command
	start_game env XDG_STATE_HOME="$state" PATH="$games:$PATH"
	wait_for_window
	wait_for 10 title_shows_rate || fail "the title never showed the rate: \"$(xdotool getwindowname "$window")\""
	wait_for 10 start_of_run || fail "no log under $state/velmor that begins as a run should"
	pass "Exec=$command starts the game with its log under XDG_STATE_HOME"
	# The panel comes from the installed data set: White's light half.
	xdotool mousemove --window "$window" 400 280
	focus_window
	press_key space
	press_key slash
	settle_as installed
	[ "$(brightness installed 900 700)" -ge 128 ] || fail "no panel picture: the data set was not found"
	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"
	log_ends_with $'\nINFO:    Interface loop done' || fail "the log does not end as a run does"
	! grep -qE '^(ERROR|WARNING):' "$log" || fail "the installed game logged: $(grep -E '^(ERROR|WARNING):' "$log")"
	[ "$(stat -c %a "$state/velmor")" = 700 ] || fail "the state folder is not for its owner alone"
	pass "it reads the installed data set and logs to $state/velmor/Velmor.log alone"

	# A recording without a file name goes under the state folder too, and
	# the installed velmor-sim replays it.
	game_args=(--record --seed 77)
	start_game env XDG_STATE_HOME="$state" PATH="$games:$PATH"
	wait_for_window
	wait_for 10 title_shows_rate || fail "the title never showed the rate"
	"$xwin" close "$window" || fail "could not ask the window to close"
	status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the recording game exited with status $status"
	recorded=$(find "$state/velmor/replays" -maxdepth 1 -type f -name '*-seed-77.velmor-replay' | head -n 1)
	[ -n "$recorded" ] || fail "no recording under $state/velmor/replays"
	log_has $'\nINFO:    Recording the match to '"$recorded" || fail "the log does not say where it records"
	line=$(cd "$game" && "$games/velmor-sim" --replay "$recorded") || fail "the installed velmor-sim --replay failed: $line"
	[[ "$line" == *" hashes matched, step "* ]] || fail "the installed velmor-sim --replay says: $line"
	pass "--record writes under the state folder: $line"

	[ -z "$(ls -A "$game")" ] || fail "the game or its tools wrote into the folder they were started from: $(ls -A "$game")"
	pass "nothing was written into the folder the game was started from"
}

# The board area but its bottom-right corner, where a selected piece blinks.
board_but_corner_equals()
{
	shot probe
	[ "$(differences "$1" probe 0 0 760 560)" -eq 0 ]
}

# A piece's picture in the bottom-right corner of the board area.
king_corner_shows()
{
	shot probe
	count_shades probe 760 520 40 40
	[ "$other" -gt 0 ]
}

# Two keys typed quickly, logged once each.
type_twice()
{
	local before
	before=$(pressed_keys)
	xdotool key --delay 50 "$1" "$1"
	wait_for 10 pressed_keys_are $((before + 2)) || fail "the key $1 pressed twice did not log two entries"
}

# Starts the game, waits until it runs, pauses it and hides the opening help
# picture: the board stands still for what a scenario checks next.
start_paused_on_board()
{
	start_game
	wait_for_window
	wait_for 10 title_shows_rate || fail "the title never showed the rate: \"$(xdotool getwindowname "$window")\""
	xdotool mousemove --window "$window" 400 280
	focus_window
	press_key space
	press_key slash
}

groups_session()
{
	make_game_folder
	game_args=(--seed 5)
	start_paused_on_board
	settle_as board

	# The White king stands in the bottom-right corner: a drag over the last
	# cells selects it, and Ctrl+1 (two presses: Control, then 1) makes it
	# group 1.
	xdotool mousemove --window "$window" 790 550 mousedown 1
	xdotool mousemove --window "$window" 799 559 mouseup 1
	local before
	before=$(pressed_keys)
	xdotool key ctrl+1
	wait_for 10 pressed_keys_are $((before + 2)) || fail "Ctrl+1 did not log two key presses"

	# Zoomed in at the top-left corner, cells of 6 pixels: the king is out
	# of sight. 1 twice brings it into sight, the view held by the board's
	# bottom-right corner.
	xdotool mousemove --window "$window" 0 0
	xdotool click 4 click 4 click 4
	xdotool mousemove --window "$window" 400 280
	wait_for 10 board_differs_from board || fail "the wheel did not zoom"
	settle_as far
	type_twice 1
	wait_for 10 board_differs_from far || fail "1 pressed twice did not move the view"
	# The selected king blinks: a shot where it shows.
	wait_for 10 king_corner_shows || fail "1 pressed twice did not bring the White king's corner into sight"
	cp "$work/probe.png" "$work/group.png"
	pass "Ctrl+1, then 1 twice brings the view to the group"

	# A scroll away, then 1 twice: the view is back, pixel for pixel.
	xdotool keydown Left
	sleep 0.5
	xdotool keyup Left
	wait_for 10 board_differs_from group || fail "the arrow key did not scroll away"
	type_twice 1
	wait_for 10 board_but_corner_equals group || fail "1 pressed twice did not bring the view back"
	pass "after a scroll away, 1 twice brings the view back"

	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"
}

settings_file()
{
	cat "$XDG_CONFIG_HOME/velmor/settings" 2>/dev/null
}

settings_say()
{
	[ "$(settings_file)" = "$1" ]
}

settings_session()
{
	make_game_folder
	start_paused_on_board
	press_key Tab
	press_key Tab
	[ ! -e "$XDG_CONFIG_HOME" ] || fail "the game wrote into the configuration folder before M was pressed"
	pass "no key but M writes a settings file"
	press_key m
	wait_for 10 settings_say "overview on" || fail "M did not write \"overview on\": $(settings_file)"
	pass "M writes \"overview on\" to \$XDG_CONFIG_HOME/velmor/settings"
	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"

	# The next run starts with the overview: the map marks White's own king
	# in gold at (1012, 705) once the help picture is hidden.
	start_paused_on_board
	settle_as second
	[ "$(colour_at second 1012 705)" = "255 204 0" ] \
		|| fail "the second run did not start with the overview: $(colour_at second 1012 705) at the map's corner"
	press_key m
	wait_for 10 settings_say "overview off" || fail "M did not write \"overview off\": $(settings_file)"
	pass "the next run starts with the overview, and M turns it off for the next"
	"$xwin" close "$window" || fail "could not ask the window to close"
	status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"
}

save_file()
{
	saved=$(find "$game/saves" -maxdepth 1 -type f -name '*.velmor-save' 2>/dev/null | head -n 1)
	[ -n "$saved" ]
}

# F5 keeps the match and its view; closed and started again with --load, the
# game shows the board exactly as it was, paused where it was saved.
save_session()
{
	[ -n "$sim" ] || fail "the save scenario needs velmor-sim as its fifth argument"
	make_game_folder
	game_args=(--seed 4321 --opponent normal)
	start_game
	wait_for_window
	wait_for 10 title_shows_rate || fail "the title never showed the rate"
	xdotool mousemove --window "$window" 300 200
	focus_window
	press_key slash
	# Two wheel steps in about the pointer, and the match left to run a while
	# before it is paused and saved.
	xdotool click 4
	xdotool click 4
	shot running
	wait_for 10 board_differs_from running || fail "the match does not run"
	sleep 1
	press_key space
	settle_as saved-board
	press_key F5
	wait_for 10 log_has $'\nINFO:    Saved the match to saves/' || fail "F5 did not log a save"
	wait_for 10 save_file || fail "no save appeared under saves/"
	local name
	name=$(basename "$saved")
	[[ "$name" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{4}-seed-4321-step-[0-9]+\.velmor-save$ ]] \
		|| fail "the save is named \"$name\", not by the time, the seed and the step"
	log_has $'\nINFO:    Saved the match to saves/'"$name" || fail "the log does not name the save"
	# The words over the board go after a few seconds, the paused board stays.
	wait_for 10 board_differs_from saved-board || fail "F5 showed nothing over the board"
	wait_for 10 board_equals saved-board || fail "the board did not come back as it was after the words"
	pass "F5 saves to saves/$name and says so"

	"$xwin" close "$window" || fail "could not ask the window to close"
	local status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status"

	local out check_status=0
	out=$(cd "$game" && "$sim" --check-save "saves/$name" 2>&1) || check_status=$?
	[ "$check_status" -eq 0 ] && [[ "$out" =~ ^save\ saves/$name:\ matches\ its\ orders\ at\ step\ [0-9]+$ ]] \
		|| fail "velmor-sim --check-save said: $out"
	pass "velmor-sim checks it: $out"

	game_args=(--load "saves/$name")
	start_game
	wait_for_window
	wait_for 10 title_shows_rate || fail "the title never showed the rate after --load"
	wait_for 10 log_has $'\nINFO:    Loaded the save saves/'"$name" || fail "--load did not log the save"
	wait_for 15 board_equals saved-board || fail "--load does not show the board as it was saved"
	# Paused as it was saved: a second later it is the same still.
	sleep 1
	board_equals saved-board || fail "the loaded match did not stay paused"
	pass "--load shows the very board that was saved, paused"
	"$xwin" close "$window" || fail "could not ask the window to close"
	status=0
	game_status || status=$?
	[ "$status" -eq 0 ] || fail "the game exited with status $status after --load"
}

start_display
case $scenario in
	session) session ;;
	readonly) readonly_folder ;;
	noresources) no_resources ;;
	replay) replay_session ;;
	signal) signal_session ;;
	save) save_session ;;
	network) network_session ;;
	installed) installed_game ;;
	groups) groups_session ;;
	settings) settings_session ;;
	*) echo "unknown scenario $scenario" >&2; exit 2 ;;
esac

if [ "$skipped" -gt 0 ]; then
	echo "$skipped check(s) skipped: the data set's pictures or Button list are not there yet"
	exit 77
fi
exit 0
