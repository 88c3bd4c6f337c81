# The main menu as a desktop's tray reads it: over DBusMenu, from a tray icon
# on a private X server and a private session bus with a stand-in watcher.
add_executable(tst_meniu_dbus ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_meniu_dbus.cpp)
target_link_libraries(tst_meniu_dbus PRIVATE Qt6::Test Qt6::DBus dravona_app)
target_include_directories(tst_meniu_dbus PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(tst_meniu_dbus PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(meniu_dbus SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/meniu_dbus.test.sh
    ENV "TST_MENIU_DBUS=$<TARGET_FILE:tst_meniu_dbus>" TIMEOUT 180 LABELS xvfb)
