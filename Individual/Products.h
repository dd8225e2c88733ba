// The build-time product setting: everything that differs between the six bundles, in one table.
#pragma once

#include "PlexSDK/ProductSetting.h"

enum EProduct
{
    kProductComp,
    kProductGate,
    kProductPulseEq,
    kProductBusComp,
    kProductExciter,
    kProductPreAmp,
    kNumProducts
};

const CProductSetting& GetProductSetting(EProduct product);
