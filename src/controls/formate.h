#pragma once

#include <QString>
#include <QtGlobal>

// Short texts for sizes and durations. Numbers are formatted by the C
// library's printf (ties to even), not by Qt, whose rounding differs.

// Whole decimal gigabytes: "64 GB".
QString gb(qint64 octeti);
// Below 2^30 bytes whole binary megabytes ("512 MB"), else binary gigabytes
// with one decimal and a decimal comma ("1,5 GB").
QString gbD(double octeti);
// "mm:ss" below an hour, "h h m min" from an hour; negative counts as 0.
// Not finite or beyond the 64-bit range: NaN and -inf read 00:00, +inf
// reads as the longest duration that fits.
QString timp(double secunde);
