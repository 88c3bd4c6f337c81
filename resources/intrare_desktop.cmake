# Run at install time: writes the desktop entry with the executable's path
# under the prefix actually installed to (cmake --install --prefix may differ
# from the configured one), quoted the way desktop launchers
# reads Exec: inside double quotes '"', '`', '$' and '\' take a backslash,
# then the string escape doubles every backslash; '%' is written '%%'.
# Expects SABLON, BINDIR and DATADIR.
if(IS_ABSOLUTE "${BINDIR}")
    set(exe "${BINDIR}/dravona")
else()
    set(exe "${CMAKE_INSTALL_PREFIX}/${BINDIR}/dravona")
endif()
if(exe MATCHES "\n")
    message(FATAL_ERROR "the install path holds a line feed: ${exe}")
endif()
string(REPLACE "\\" "\\\\\\\\" citat "${exe}")
string(REPLACE "\"" "\\\\\"" citat "${citat}")
string(REPLACE "`" "\\\\`" citat "${citat}")
string(REPLACE "$" "\\\\$" citat "${citat}")
string(REPLACE "%" "%%" citat "${citat}")
set(DRAVONA_EXEC "\"${citat}\"")
string(REPLACE "\\" "\\\\" DRAVONA_TRYEXEC "${exe}")
if(IS_ABSOLUTE "${DATADIR}")
    set(dest "$ENV{DESTDIR}${DATADIR}/applications")
else()
    set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications")
endif()
configure_file("${SABLON}" "${dest}/ro.volantiro.dravona.desktop" @ONLY)
message(STATUS "Installing: ${dest}/ro.volantiro.dravona.desktop")
