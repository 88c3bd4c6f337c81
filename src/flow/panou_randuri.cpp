#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
