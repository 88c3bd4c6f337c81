# The installed program on a real display, driven from outside as a person
# would: pointer and keys through xdotool, screenshots of the whole screen.
add_executable(captura-ecran ${CMAKE_CURRENT_FRAGMENT_DIR}/captura_ecran.cpp)
target_link_libraries(captura-ecran PRIVATE dravona_controls)
target_include_directories(captura-ecran PRIVATE ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(captura-ecran PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
# Where a control of the open panel is drawn, from the panel's layout arithmetic.
add_executable(loc-clic ${CMAKE_CURRENT_FRAGMENT_DIR}/loc_clic.cpp
    ${CMAKE_SOURCE_DIR}/src/panel/asezare_calcul.cpp)
target_link_libraries(loc-clic PRIVATE dravona_controls)
set_target_properties(loc-clic PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
# The photographer's stories on the installed program: the main one (its
# screenshots are the README's, scripts/capturi.sh) and the one with faults.
foreach(poveste program_xvfb program_defecte_xvfb)
    dravona_shtest(${poveste} SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/${poveste}.test.sh
        ENV "LOC_CLIC=$<TARGET_FILE:loc-clic>" "CAPTURA_ECRAN=$<TARGET_FILE:captura-ecran>"
        TIMEOUT 900 LABELS "xvfb;discuri")
endforeach()
# Outside a graphical session: one line, the usage code; the command-line
# modes still work.
dravona_shtest(fara_ecran SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/fara_ecran.test.sh TIMEOUT 120)
