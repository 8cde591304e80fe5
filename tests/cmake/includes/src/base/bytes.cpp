#include "bytes.h"

// Beside the file first, as the compiler looks.
#include "../top/window.h"
