# The authored board content is what its tool makes from its constants, and passes the tool's checks.
find_program(INWARD_PYTHON3 python3)
if(INWARD_PYTHON3)
  add_test(NAME field.BoardContentTool.ShippedContentIsUpToDate
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_board_content.py --check)
endif()
