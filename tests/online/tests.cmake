# inward --scores as a process against the loopback dreamlo stand-in.
inward_script_test(online.InwardScoresShortcut tests/online/ScoresShortcut.py 180
                   $<TARGET_FILE:inward> ${CMAKE_CURRENT_BINARY_DIR}/online-scores)
