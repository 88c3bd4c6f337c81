# The install: desktop entry and icons under the prefix.
dravona_shtest(instalare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/instalare.test.sh TIMEOUT 120)
