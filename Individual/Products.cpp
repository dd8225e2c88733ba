/*
 * Holds one constant row per product and checks the table at compile time. Each row names the
 * plug-in, its id, parameter count and table, channel names, module, preset folders and editor
 * factory. GetProductSetting is the lookup, and it sends any product outside the table to the
 * compressor's row.
 */
#include "Products.h"

#include <iterator>

#include "Individual/BusComp/Editor.h"
#include "Individual/BusComp/Parameters.h"
#include "Individual/Comp/Editor.h"
#include "Individual/Comp/Parameters.h"
#include "Individual/Exciter/Editor.h"
#include "Individual/Exciter/Parameters.h"
#include "Individual/Gate/Editor.h"
#include "Individual/Gate/Parameters.h"
#include "Individual/PreAmp/Editor.h"
#include "Individual/PreAmp/Parameters.h"
#include "Individual/PulseEq/Editor.h"
#include "Individual/PulseEq/Parameters.h"
#include "Platform/vst2/AEffect.h"
#include "Sources/Processing/Modules.h"

namespace {

// The same user preset folder is used by every product, beside each one's factory preset path.
constexpr const char* USER_PRESET_FOLDER = "00-User Presets";
constexpr const char* VERSION = "v1.02";

// In EProduct order.
constexpr CProductSetting PRODUCTS[kNumProducts] = {
    {kProductComp, "VX-Comp", VstFourCC('V', 'X', 'C', 'P'), Comp::kNumParameters,
     {"VX-Comp L", "VX-Comp R"}, MODULE_COMPRESSOR,
     "Tesselforge/VX-Comp/Plug-In Presets", USER_PRESET_FOLDER, VERSION,
     Comp::PARAMETERS, (int)std::size(Comp::PARAMETERS), Comp::CreateEditor},
    {kProductGate, "VX-Gate", VstFourCC('V', 'X', 'G', 'T'), Gate::kNumParameters,
     {"VX-Gate L", "VX-Gate R"}, MODULE_GATE,
     "Tesselforge/VX-Gate/Plug-In Presets", USER_PRESET_FOLDER, VERSION,
     Gate::PARAMETERS, (int)std::size(Gate::PARAMETERS), Gate::CreateEditor},
    {kProductPulseEq, "VX-PulseEq", VstFourCC('V', 'X', 'P', 'E'), PulseEq::kNumParameters,
     {"VX-PulseEq L", "VX-PulseEq R"}, MODULE_PULSE_EQ,
     "Tesselforge/VX-PulseEq/Plug-In Presets", USER_PRESET_FOLDER, VERSION,
     PulseEq::PARAMETERS, (int)std::size(PulseEq::PARAMETERS), PulseEq::CreateEditor},
    {kProductBusComp, "VX-BusComp", VstFourCC('V', 'X', 'B', 'C'), BusComp::kNumParameters,
     {"VX-BusComp L", "VX-BusComp R"}, MODULE_BUS_COMPRESSOR,
     "Tesselforge/VX-BusComp/Plug-In Presets", USER_PRESET_FOLDER, VERSION,
     BusComp::PARAMETERS, (int)std::size(BusComp::PARAMETERS), BusComp::CreateEditor},
    {kProductExciter, "VX-Exciter", VstFourCC('V', 'X', 'X', 'C'), Exciter::kNumParameters,
     {"VX-Exciter L", "VX-Exciter R"}, MODULE_EXCITER,
     "Tesselforge/VX-Exciter/Plug-In Presets", USER_PRESET_FOLDER, VERSION,
     Exciter::PARAMETERS, (int)std::size(Exciter::PARAMETERS), Exciter::CreateEditor},
    {kProductPreAmp, "VX-PreAmp", VstFourCC('V', 'X', 'P', 'A'), PreAmp::kNumParameters,
     {"VX-PreAmp L", "VX-PreAmp R"}, MODULE_PREAMP,
     "Tesselforge/VX-PreAmp/Plug-In Presets", USER_PRESET_FOLDER, VERSION,
     PreAmp::PARAMETERS, (int)std::size(PreAmp::PARAMETERS), PreAmp::CreateEditor},
};

// Runs inside the static_assert, so any row out of place or out of range stops the build. For
// example, the exciter declares 11 rows with N = 12, and its highest index, 11, is below 12, so it
// passes.
constexpr bool TableIsConsistent()
{
    for (int i = 0; i < kNumProducts; ++i)
    {
        const CProductSetting& p = PRODUCTS[i];
        // product == i is what lets GetProductSetting index by the enum value. The row count may
        // be below N, since products that skip index 1 declare fewer rows than N.
        if (p.product != i || p.numParameters > MAX_PARAMETERS ||
            p.numParameterRows > p.numParameters)
            return false;
        // Each row's index must lie in 0 to N-1; the preamp's VU Calibration, index 10 with N =
        // 11, is the highest allowed.
        for (int r = 0; r < p.numParameterRows; ++r)
            if (p.parameters[r].index < 0 || p.parameters[r].index >= p.numParameters)
                return false;
    }
    return true;
}
static_assert(TableIsConsistent(),
              "products out of order, more parameters than MAX_PARAMETERS, or a row past N");

}  // namespace

const CProductSetting& GetProductSetting(EProduct product)
{
    // The product comes from the build or from a test; an unknown one must still not read
    // past the table.
    if (product < 0 || product >= kNumProducts)
        return PRODUCTS[kProductComp];
    // The static_assert has already proved that the row at this position describes this product.
    return PRODUCTS[product];
}
