# The panel with the real import flow, without the shell: its tests host a
# stand-in settings pane (setari_proba.h) or none, and the flow's scans find
# what the test lists (flux_test.h).
add_library(dravona_panou_test INTERFACE)
target_link_libraries(dravona_panou_test INTERFACE dravona_panel)
target_include_directories(dravona_panou_test INTERFACE ${CMAKE_CURRENT_FRAGMENT_DIR})

dravona_qtest(tst_panou_ecrane SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_ecrane.cpp
    LIBS dravona_panou_test)
dravona_qtest(tst_panou SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_panou.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/../controls/timp_test.h LIBS dravona_panou_test)
target_compile_definitions(tst_panou PRIVATE PROJECT_VERSION_TEXT="${PROJECT_VERSION}"
    PROJECT_BUILD_TEXT="${DRAVONA_BUILD}")
