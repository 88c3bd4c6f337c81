# The panel's layout pass repeated over unchanged and changing state: time,
# allocations and repaints per pass. Built with the real flow, scans that
# find a fixed drive list and no settings pane:
#   build/bin/bench_asezare
add_executable(bench_asezare ${CMAKE_CURRENT_LIST_DIR}/asezare_bench.cpp)
target_link_libraries(bench_asezare PRIVATE dravona_panel)
target_include_directories(bench_asezare PRIVATE ${CMAKE_SOURCE_DIR}/tests/panel)
set_target_properties(bench_asezare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DRAVONA_BIN_DIR})
