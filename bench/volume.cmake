# Card and drive listing times and the mount monitor's latency. Run as root:
#   build/bin/bench_volume
add_executable(bench_volume ${CMAKE_CURRENT_LIST_DIR}/volume_bench.cpp)
target_link_libraries(bench_volume PRIVATE dravona_services)
target_compile_definitions(bench_volume PRIVATE DISCURI_SH="${CMAKE_SOURCE_DIR}/tests/tools/discuri.sh")
