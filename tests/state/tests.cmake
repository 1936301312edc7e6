# The save-data tests run the inward-save program itself (dump -> write round trips, check, exit
# codes) and, where Mono is installed, the .NET peer of tests/dotnet (see its tests.cmake).
if(TARGET inward-save)
  add_dependencies(inward_tests inward-save)
  target_compile_definitions(inward_tests PRIVATE INWARD_SAVE_TOOL="$<TARGET_FILE:inward-save>")
endif()
