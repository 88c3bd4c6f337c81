# Drawing costs of the drawn controls on a private X server:
#   bash bench/controale.sh build/bin/bench_controale
add_executable(bench_controale ${CMAKE_CURRENT_LIST_DIR}/controale_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/tools/galerie/scene_controale.cpp)
target_link_libraries(bench_controale PRIVATE dravona_controls Qt6::Test)
