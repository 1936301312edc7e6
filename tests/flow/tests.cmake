# The tutorial's authored content is what its tool makes from the shipped board, and passes its checks.
find_program(INWARD_PYTHON3 python3)
if(INWARD_PYTHON3)
  add_test(NAME flow.TutorialContentTool.ShippedContentIsUpToDate
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_tutorial_content.py --check)
endif()
