# Media icons and progress rings.
dravona_qtest(tst_icon_mat SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_icon_mat.cpp LIBS dravona_controls)
dravona_qtest(tst_inel SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_inel.cpp LIBS dravona_controls)
dravona_qtest(tst_inel_icon SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_inel_icon.cpp LIBS dravona_controls)

# The gallery lives in its own folder: tests/tools only builds its top-level sources.
add_executable(galerie_iconuri ${CMAKE_SOURCE_DIR}/tests/tools/galerie_iconuri/galerie_iconuri.cpp)
target_link_libraries(galerie_iconuri PRIVATE dravona_controls)
dravona_shtest(galerie_iconuri
    SCRIPT ${CMAKE_SOURCE_DIR}/tests/tools/galerie_iconuri/galerie_iconuri.test.sh
    ENV GALERIE_ICONURI=$<TARGET_FILE:galerie_iconuri>)
