#pragma once

#include "device/answer.h"

// A recorder's model is the number in its name: 7 is "ВД-7".

namespace tamiq {

/// What a recorder counts as until it, or its memory, names a model.
constexpr int kOldestModel = 3;

/// Model 6 is a variant of model 7, and most recorders and memories name it so.
inline void SetModel(sAnswer& answer, int model, int variant = 0)
{
    answer.RecorderModel2 = model;
    answer.RecorderModel = model == 7 && variant == 6 ? 6 : model;
}

inline bool IsModel6Or7(const sAnswer& answer)
{
    return answer.RecorderModel == 6 || answer.RecorderModel == 7;
}

} // namespace tamiq
