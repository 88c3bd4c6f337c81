# The card count against a destination holding half; run bench/numarare.sh by hand, as root.
add_executable(numarare_bench ${CMAKE_CURRENT_LIST_DIR}/numarare_bench.cpp)
target_link_libraries(numarare_bench PRIVATE dravona_flow)
