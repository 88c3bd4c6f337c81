# The support e-mail: report, tail and redaction, the private attachment, and
# the two routes (a recording xdg-email, the clipboard and mailto fallback).
dravona_qtest(tst_suport_email SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_suport_email.cpp LIBS dravona_app)
