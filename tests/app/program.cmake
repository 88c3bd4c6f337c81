# The installed program on a real display, driven from outside as a person
# would: pointer and keys through xdotool, screenshots of the whole screen.
add_executable(captura-ecran ${CMAKE_CURRENT_FRAGMENT_DIR}/captura_ecran.cpp)
target_link_libraries(captura-ecran PRIVATE dravona_controls)
set_target_properties(captura-ecran PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
# Where a control of the open panel is drawn, from the panel's layout arithmetic.
add_executable(loc-clic ${CMAKE_CURRENT_FRAGMENT_DIR}/loc_clic.cpp
    ${CMAKE_SOURCE_DIR}/src/panel/asezare_calcul.cpp)
target_link_libraries(loc-clic PRIVATE dravona_controls)
set_target_properties(loc-clic PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
# The photographer's story on the installed program.
dravona_shtest(program_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/program_xvfb.test.sh
    ENV "LOC_CLIC=$<TARGET_FILE:loc-clic>" "CAPTURA_ECRAN=$<TARGET_FILE:captura-ecran>"
    TIMEOUT 600 LABELS discuri)
set_tests_properties(program_xvfb PROPERTIES RUNS_SERIAL TRUE)
# The same story going wrong: the drive pulled mid-import, the program quit and
# started again during an import.
dravona_shtest(program_defecte_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/program_defecte_xvfb.test.sh
    ENV "LOC_CLIC=$<TARGET_FILE:loc-clic>" "CAPTURA_ECRAN=$<TARGET_FILE:captura-ecran>"
    TIMEOUT 900 LABELS discuri)
set_tests_properties(program_defecte_xvfb PROPERTIES RUNS_SERIAL TRUE)
