# Frame times of the panel's motions on a real X window:
#   bash bench/panou_cadre.sh build
if(TARGET dravona_panou_test)
    add_executable(bench_panou_cadre ${CMAKE_CURRENT_LIST_DIR}/panou_cadre_bench.cpp)
    target_link_libraries(bench_panou_cadre PRIVATE dravona_panou_test)
    target_include_directories(bench_panou_cadre PRIVATE ${CMAKE_SOURCE_DIR}/src)
    set_target_properties(bench_panou_cadre PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DRAVONA_BIN_DIR})
endif()
