#pragma once

#include <QString>

// A byte count as the panel and the import engine write it: below 2^30 bytes
// whole binary megabytes ("512 MB"), else binary gigabytes with one decimal
// and a decimal comma ("1,1 GB"). Formatted by the C library's printf (ties
// to even), not by Qt, whose rounding differs.
QString textMarime(double octeti);
