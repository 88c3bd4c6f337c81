# The scene tool: the real panel window in a named state on an X display,
# captured whole. Scenes are the scene_*.cpp files beside it.
file(GLOB scena_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/scena_panou/*.cpp)
add_executable(scena-panou ${scena_src})
target_link_libraries(scena-panou PRIVATE dravona_app)
set_target_properties(scena-panou PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DRAVONA_BIN_DIR})

# The pill under Xvfb: black at the top centre, the backdrop elsewhere.
add_executable(tst_scena_pastila ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_scena_pastila.cpp)
target_link_libraries(tst_scena_pastila PRIVATE Qt6::Gui)
target_include_directories(tst_scena_pastila PRIVATE ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(tst_scena_pastila PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(scena_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/scena_xvfb.test.sh
    ENV "SCENA=$<TARGET_FILE:scena-panou>" "VERIFICA=$<TARGET_FILE:tst_scena_pastila>" TIMEOUT 120)
