# The backup drive's row during real mirror runs on loop-image drives.
dravona_qtest(tst_linie_backup SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_linie_backup.cpp
    LIBS dravona_app TIMEOUT 300 LABELS discuri)
# The kind and name gallery, with renames of real exFAT and FAT32 cards (no
# system bus: the label programs do the work).
dravona_qtest(tst_galerie SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_galerie.cpp
    LIBS dravona_app TIMEOUT 300 LABELS discuri
    ENV DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/dravona-fara-bus)
# The gallery above the panel, and its keys, under Xvfb with openbox.
pkg_check_modules(XCB_GALERIE REQUIRED IMPORTED_TARGET xcb)
add_executable(tst_galerie_xvfb ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_galerie_xvfb.cpp)
target_link_libraries(tst_galerie_xvfb PRIVATE Qt6::Test dravona_app PkgConfig::XCB_GALERIE)
target_include_directories(tst_galerie_xvfb PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(tst_galerie_xvfb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(galerie_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/galerie_xvfb.test.sh
    ENV "TST_GALERIE_XVFB=$<TARGET_FILE:tst_galerie_xvfb>" TIMEOUT 180 LABELS xvfb)
