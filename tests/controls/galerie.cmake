# The controls gallery (test tooling): built with the tests, and run once with
# --png so that it keeps building and drawing.
file(GLOB galerie_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/galerie/*.cpp)
add_executable(galerie ${galerie_src})
target_link_libraries(galerie PRIVATE dravona_controls)
set_target_properties(galerie PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DRAVONA_BIN_DIR})
dravona_shtest(galerie_png SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/galerie.test.sh
    ENV "GALERIE=$<TARGET_FILE:galerie>" TIMEOUT 60)
