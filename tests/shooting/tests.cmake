# The particles' disc image is what its tool makes.
find_program(INWARD_PYTHON3 python3)
if(INWARD_PYTHON3)
  add_test(NAME shooting.ParticleSpritesTool.ShippedImageIsUpToDate
           COMMAND ${INWARD_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_particle_sprites.py --check)
endif()
