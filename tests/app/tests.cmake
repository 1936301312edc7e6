# The inward program itself: the command line's exit codes and a headless run with a screenshot.
add_test(NAME app.InwardUnknownFlagExitsWithTwo
         COMMAND sh -c "\"$0\" --bogus 2>unknown-flag.err; code=$?; test $code -eq 2 && grep -q -- '--screenshot' unknown-flag.err"
                 $<TARGET_FILE:inward>)
add_test(NAME app.InwardHelpExitsWithZero COMMAND inward --help)
add_test(NAME app.InwardHeadlessScreenshot
         COMMAND sh -c "rm -rf app-run && \"$0\" --headless --seconds 0.5 --seed 3 --data-dir app-run/data --screenshot app-run/out.png@0.2 && test \"$(head -c 4 app-run/out.png | tail -c 3)\" = PNG && test -s app-run/data/inward.log"
                 $<TARGET_FILE:inward>)
# The window path on SDL's dummy video driver (software renderer): its screenshot of the loading
# scene's first frame (before the load has begun: "00%", the bar empty) must be the very picture
# the headless run draws.
add_test(NAME app.InwardWindowPictureMatchesHeadless
         COMMAND sh -c "rm -rf app-win && \"$0\" --seconds 0.4 --data-dir app-win/data --screenshot app-win/window.png@0 && \"$0\" --headless --seconds 0.2 --data-dir app-win/data --screenshot app-win/headless.png@0 && cmp app-win/window.png app-win/headless.png"
                 $<TARGET_FILE:inward>)
set_tests_properties(app.InwardUnknownFlagExitsWithTwo app.InwardHelpExitsWithZero app.InwardHeadlessScreenshot
                     app.InwardWindowPictureMatchesHeadless
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;INWARD_SETTING_LEADERBOARD_BASEADDRESS=http://127.0.0.1:9")
# The game scene (scene 1) plays headless and draws; an unknown scene is refused.
add_test(NAME app.InwardGameSceneRuns
         COMMAND sh -c "rm -rf app-field && \"$0\" --headless --scene 1 --seconds 6 --seed 5 --data-dir app-field/data --screenshot app-field/board.png@4 && test -s app-field/board.png && ! \"$0\" --scene 9 2>/dev/null"
                 $<TARGET_FILE:inward>)
set_tests_properties(app.InwardGameSceneRuns PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;INWARD_SETTING_LEADERBOARD_BASEADDRESS=http://127.0.0.1:9")
# A data folder the game cannot write stops it at once (exit 1, the reason on stderr), windowed and
# headless alike: a file in its place, a path through a file (both stop root too) and, when not
# root, a folder without write permission. DISPLAY and WAYLAND_DISPLAY are emptied so the
# window's message box fails at once instead of waiting for a click.
add_test(NAME app.InwardRefusesAnUnusableDataFolder
         COMMAND sh -c "inward=$0; rm -rf app-nodata && mkdir app-nodata && : > app-nodata/file || exit 1; for dir in app-nodata/file app-nodata/file/sub; do for mode in --headless --seconds; do if [ $mode = --headless ]; then \"$inward\" --headless --seconds 0.1 --data-dir $dir 2>nodata.err; else \"$inward\" --seconds 0.1 --data-dir $dir 2>nodata.err; fi; code=$?; [ $code -eq 1 ] || { echo \"$mode $dir: exit $code\"; cat nodata.err; exit 1; }; grep -q \"cannot start: the data folder ($dir) cannot be used: \" nodata.err || { cat nodata.err; exit 1; }; done; done; test -f app-nodata/file && test ! -s app-nodata/file"
                 $<TARGET_FILE:inward>)
add_test(NAME app.InwardRefusesAnUnwritableDataFolder
         COMMAND sh -c "if [ \"$(id -u)\" -eq 0 ]; then echo 'root writes anywhere: nothing to test'; exit 77; fi; rm -rf app-ro && mkdir app-ro && chmod 555 app-ro || exit 1; \"$0\" --headless --seconds 0.1 --data-dir app-ro 2>err-ro.txt; code=$?; chmod 755 app-ro; [ $code -eq 1 ] && grep -q 'cannot be used: Permission denied' err-ro.txt"
                 $<TARGET_FILE:inward>)
set_tests_properties(app.InwardRefusesAnUnusableDataFolder app.InwardRefusesAnUnwritableDataFolder
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;INWARD_SETTING_LEADERBOARD_BASEADDRESS=http://127.0.0.1:9;DISPLAY=;WAYLAND_DISPLAY="
                                SKIP_RETURN_CODE 77)
# --play with --autoplay plays turns headless and writes its report.
add_test(NAME app.InwardAutoplayWritesATurnReport
         COMMAND sh -c "rm -rf app-play && \"$0\" --headless --play hits --classic --autoplay --seconds 30 --seed 2 --data-dir app-play/data --report app-play/report.json && grep -q '\"turns\"' app-play/report.json && grep -q '\"ended\": \"inward\"' app-play/report.json && ! grep -q 'error' app-play/data/inward.log"
                 $<TARGET_FILE:inward>)
set_tests_properties(app.InwardAutoplayWritesATurnReport PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;INWARD_SETTING_LEADERBOARD_BASEADDRESS=http://127.0.0.1:9")
# Whole games played by the bot in each mode over one data folder: every game ends and the
# statistics on disk add up, and a later process reads them back.
inward_script_test(app.InwardAutoplayWholeGames tests/app/AutoplayGames.py 1500
                   $<TARGET_FILE:inward> ${CMAKE_CURRENT_BINARY_DIR}/app-games 6)
# The bot from the loading scene, twice over one data folder: the tutorial on the first start
# only, the game scene straight after on the later one.
inward_script_test(app.InwardSceneWalk tests/app/SceneWalk.py 600
                   $<TARGET_FILE:inward> ${CMAKE_CURRENT_BINARY_DIR}/app-walk)
# Replays: a bot's game recorded and played back from a fresh copy of its data folder to the same
# result; another build, other assets and other saves refused; damaged files refused; a moved tap
# stops the replay at a named frame (exit 3); a window's run replays headless and the other way.
inward_script_test(app.InwardReplays tests/app/ReplayGames.py 600
                   $<TARGET_FILE:inward> ${CMAKE_CURRENT_BINARY_DIR}/app-replay)
# The build identity replays compare: the commit of a repository, "-dirty-" and a digest once its
# tree has a change (another change, another digest), "unknown" outside any repository.
add_test(NAME app.BuildIdentityFollowsTheTree
         COMMAND sh -c "script=$0; d=$(mktemp -d) || exit 1; trap 'rm -rf $d' EXIT; id() { cmake -DSOURCE_DIR=$d/src -DOUTPUT=$d/id.h -P $script && sed -n 's/^#define INWARD_BUILD_ID \"\\(.*\\)\"$/\\1/p' $d/id.h; }; mkdir $d/src; [ \"$(id)\" = unknown ] || { echo \"outside a repository: $(id)\"; exit 1; }; command -v git >/dev/null || exit 0; git -C $d/src init -q && echo a > $d/src/a && git -C $d/src add a && git -C $d/src -c user.name=t -c user.email=t@t commit -qm a || exit 1; head=$(git -C $d/src rev-parse HEAD); [ \"$(id)\" = $head ] || { echo \"clean: $(id), not $head\"; exit 1; }; echo b >> $d/src/a; one=$(id); case $one in $head-dirty-????????????) ;; *) echo \"changed: $one\"; exit 1;; esac; echo c >> $d/src/a; [ \"$(id)\" != $one ] || { echo \"two changes, one identity: $one\"; exit 1; }"
                 ${CMAKE_SOURCE_DIR}/cmake/BuildIdentity.cmake)
# One game per data folder, with real processes: a second game (headless and windowed) and
# inward-save write are refused while the first runs and leave the folder as it was; a SIGKILL of
# the first frees it.
inward_script_test(app.InwardSecondInstanceIsRefused tests/app/SecondInstance.py 300
                   $<TARGET_FILE:inward> $<TARGET_FILE:inward-save> ${CMAKE_CURRENT_BINARY_DIR}/app-second)
