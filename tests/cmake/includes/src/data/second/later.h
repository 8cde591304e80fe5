#pragma once

#include "data/first/rule.h"
#include "later_inner.h"
