# The .NET peer of the save-format tests. Mono's mcs compiles the record classes into
# Assembly-CSharp.dll (the library name our streams record, setting saves.libraryName) and the
# peer program into InwardPeer.exe beside it, at build time. The gtests in this folder run it;
# without Mono they report SKIPPED, and fail when CI=true.
find_program(INWARD_MCS mcs)
find_program(INWARD_MONO mono)
set(INWARD_PEER_DIR ${CMAKE_BINARY_DIR}/dotnet)
set(INWARD_PEER_EXE ${INWARD_PEER_DIR}/InwardPeer.exe)
if(INWARD_MCS AND INWARD_MONO)
  set(_peer_sources ${CMAKE_CURRENT_LIST_DIR}/Records.cs ${CMAKE_CURRENT_LIST_DIR}/Peer.cs)
  add_custom_command(
    OUTPUT ${INWARD_PEER_DIR}/Assembly-CSharp.dll ${INWARD_PEER_EXE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${INWARD_PEER_DIR}
    COMMAND ${INWARD_MCS} -nologo -warnaserror+ -target:library -out:${INWARD_PEER_DIR}/Assembly-CSharp.dll
            ${CMAKE_CURRENT_LIST_DIR}/Records.cs
    COMMAND ${INWARD_MCS} -nologo -warnaserror+ -out:${INWARD_PEER_EXE} -r:${INWARD_PEER_DIR}/Assembly-CSharp.dll
            ${CMAKE_CURRENT_LIST_DIR}/Peer.cs
    DEPENDS ${_peer_sources}
    COMMENT "Compiling the .NET peer with Mono"
    VERBATIM)
  add_custom_target(inward_dotnet_peer ALL DEPENDS ${INWARD_PEER_EXE})
  add_dependencies(inward_tests inward_dotnet_peer)
  target_compile_definitions(inward_tests PRIVATE INWARD_MONO="${INWARD_MONO}" INWARD_DOTNET_PEER="${INWARD_PEER_EXE}")
  # The peer on its own: writes the fixture and reads it back (a broken peer shows up here first).
  add_test(NAME dotnet.PeerSelfCheck
           COMMAND sh -c "rm -rf \"$1\" && \"$0\" \"$2\" write \"$1\" && \"$0\" \"$2\" check \"$1\""
                   ${INWARD_MONO} ${INWARD_PEER_DIR}/selfcheck ${INWARD_PEER_EXE})
else()
  message(STATUS "Mono (mcs, mono) not found: the .NET peer tests will be skipped (and fail with CI=true)")
  add_test(NAME dotnet.PeerSelfCheck
           COMMAND sh -c "echo 'SKIPPED: Mono (mcs, mono) not installed'; [ \"$CI\" = true ] && exit 1; exit 77")
  set_tests_properties(dotnet.PeerSelfCheck PROPERTIES SKIP_RETURN_CODE 77)
endif()
