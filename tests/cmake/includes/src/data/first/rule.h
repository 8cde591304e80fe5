#pragma once

// A line that ends in a backslash, or holds a bracket [ or a semicolon ;, is still one line.
#define FIXTURE_TWICE(a)                                                                                     \
    do {                                                                                                     \
        a;                                                                                                   \
        a;                                                                                                   \
    } while (false)

#include "base/bytes.h"
#include "data/second/later.h"
#include "generated/by_the_build.h"
#include <vector>
