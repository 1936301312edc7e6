# The particles' disc image is what its tool makes.
find_program(INWARD_PYTHON3 python3)
if(INWARD_PYTHON3)
  add_test(NAME shooting.ParticleSpritesTool.ShippedImageIsUpToDate
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_particle_sprites.py --check)
endif()
# inward-sim runs the real ball step on a scripted scene: the corner wedge of SimCorner.json takes
# unwedging entries 0..3 against the two walls and is free on step 6; a bad scenario exits 1.
add_test(NAME shooting.InwardSimCornerWedge
         COMMAND sh -c "\"$0\" \"$1\" > sim-corner.out && grep -q '\"step\": 1, \"ball\": 0, .*\"collWait\": 1, \"fixFlip\": 0, \"hit\": \"right\"' sim-corner.out && grep -q '\"step\": 5, \"ball\": 0, .*\"collWait\": 2, \"fixFlip\": 4, \"hit\": \"right\"' sim-corner.out && grep -q '\"step\": 6, \"ball\": 0, \"pos\": \\[0.129289329, 0.129289329\\].*\"hit\": null' sim-corner.out && test $(wc -l < sim-corner.out) -eq 12"
                 $<TARGET_FILE:inward-sim> ${CMAKE_CURRENT_LIST_DIR}/SimCorner.json)
add_test(NAME shooting.InwardSimRefusesBadScenarios
         COMMAND sh -c "echo '{\"radial\": 1}' > sim-bad.json && \"$0\" sim-bad.json 2>sim-bad.err; test $? -eq 1 && grep -q 'missing \"waitFrame\"' sim-bad.err && printf 'not json' > sim-bad2.json && ! \"$0\" sim-bad2.json 2>/dev/null && ! \"$0\" does-not-exist.json 2>/dev/null"
                 $<TARGET_FILE:inward-sim>)
# The shooting content is what its tool makes, and a Time turn's launching ends before its timer.
if(INWARD_PYTHON3)
  add_test(NAME shooting.ShootingContentTool.ShippedContentIsUpToDate
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_shooting_content.py --check)
endif()
