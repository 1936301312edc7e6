# inward --scores as a process against the loopback dreamlo stand-in.
find_program(INWARD_PYTHON3 python3)
if(INWARD_PYTHON3)
  add_test(NAME online.InwardScoresShortcut
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/online/ScoresShortcut.py $<TARGET_FILE:inward>
                   ${CMAKE_CURRENT_BINARY_DIR}/online-scores)
  set_tests_properties(online.InwardScoresShortcut PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;INWARD_SETTING_LEADERBOARD_BASEADDRESS=http://127.0.0.1:9"
                       TIMEOUT 180)
endif()
