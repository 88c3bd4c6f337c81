# Every layout of the open panel through the scene tool, on Xvfb.
add_executable(tst_scena_asezare ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_scena_asezare.cpp)
target_link_libraries(tst_scena_asezare PRIVATE Qt6::Gui)
set_target_properties(tst_scena_asezare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(scene_asezare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/scene_asezare.test.sh
    ENV "SCENA=$<TARGET_FILE:scena-panou>" "VERIFICA=$<TARGET_FILE:tst_scena_asezare>" TIMEOUT 300)
