#pragma once

#include "base/bytes.h"
#include "data/first/rule.h"
#include "stray/lost.h"
