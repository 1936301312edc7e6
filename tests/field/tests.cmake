# The authored board content is what its tool makes from its constants, and passes the tool's checks.
find_program(INWARD_PYTHON3 python3)
if(INWARD_PYTHON3)
  add_test(NAME field.BoardContentTool.ShippedContentIsUpToDate
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_board_content.py --check)
endif()

# inward-levels: usage and exit codes, the full seed range, an unusable TMPDIR, and no temporary
# folder left behind on any way out.
foreach(case help bad-values seed-range tmpdir cleanup)
  add_test(NAME field.InwardLevelsCli.${case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/InwardLevelsCli.sh $<TARGET_FILE:inward-levels> ${case})
  set_tests_properties(field.InwardLevelsCli.${case}
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;INWARD_SETTING_LEADERBOARD_BASEADDRESS=http://127.0.0.1:9")
endforeach()
