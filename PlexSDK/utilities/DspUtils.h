// Shared dB constants. Internal linkage on purpose: every translation unit that includes this
// header computes its own copies when the bundle is loaded, so no unit depends on another's
// initialisation order.
#pragma once

#include <cmath>

static const float LOG2 = logf(2.f);
static const float LOG10R = 1.f / logf(10.f);
static const float DB_SCALER = LOG10R * 20.f;
static const float LOG2R = 1.f / LOG2;
static const float CLIP_DB = logf(1e-20f) * DB_SCALER;
