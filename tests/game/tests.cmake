# The layers of the game, checked at the compiler: a file built as part of a library sees its own
# headers and those below it, and a header of a layer above is not there at all. Each probe
# includes one header with exactly the include path the library's own sources get.
set(INWARD_LAYER_PROBES
  # library           a header it sees                 a header above it
  "inward_game_types  game/REF.h                       field/GridObject.h"
  "inward_toolkit     toolkit/Quorvel_v012.h           field/HexaGrid.h"
  "inward_field       game/LauncherRole.h              shooting/NewCenterThrow.h"
  "inward_field       field/BricksGenerator.h          flow/Corners.h"
  "inward_shooting    field/GridObject.h               flow/GameOverPanel.h"
  "inward_flow        shooting/NewBulletsController.h  app/scenes/GameSceneBuilder.h")
set(probeDir ${CMAKE_BINARY_DIR}/layer-probes)
set(probeIndex 0)
foreach(probe ${INWARD_LAYER_PROBES})
  string(REGEX REPLACE " +" ";" fields "${probe}")
  list(GET fields 0 lib)
  list(GET fields 1 seen)
  list(GET fields 2 unseen)
  math(EXPR probeIndex "${probeIndex} + 1")
  file(WRITE ${probeDir}/seen${probeIndex}.cpp "#include \"${seen}\"\n")
  file(WRITE ${probeDir}/unseen${probeIndex}.cpp "#include \"${unseen}\"\n")
  set(includes "-I$<JOIN:$<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
  add_test(NAME game.Layers.${lib}.Sees.${seen}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "${includes}" ${probeDir}/seen${probeIndex}.cpp
           COMMAND_EXPAND_LISTS)
  add_test(NAME game.Layers.${lib}.DoesNotSee.${unseen}
           COMMAND sh -c "! \"$0\" -std=c++20 -fsyntax-only \"$@\" ${probeDir}/unseen${probeIndex}.cpp 2>${probeDir}/unseen${probeIndex}.err && grep -q '${unseen}: No such file' ${probeDir}/unseen${probeIndex}.err"
                   ${CMAKE_CXX_COMPILER} "${includes}"
           COMMAND_EXPAND_LISTS)
endforeach()
