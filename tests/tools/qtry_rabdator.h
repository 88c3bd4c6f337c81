#pragma once

// Included before every test source (tests/CMakeLists.txt). A QTRY without a
// limit of its own waits for its event up to a minute instead of Qt's five
// seconds: on a machine busy with other builds and a second copy of the
// suite, five seconds is not "far above the slowest case". A QTRY returns as
// soon as its condition holds, so a passing test is no slower.
#if defined(__cplusplus) && __has_include(<QtTest/qtestcase.h>)
#include <QtTest/qtestcase.h>

#define DRAVONA_QTRY_MS 60000
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, DRAVONA_QTRY_MS)
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, DRAVONA_QTRY_MS)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, DRAVONA_QTRY_MS)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, DRAVONA_QTRY_MS)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, DRAVONA_QTRY_MS)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, DRAVONA_QTRY_MS)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, DRAVONA_QTRY_MS)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, DRAVONA_QTRY_MS)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, DRAVONA_QTRY_MS)
#endif
