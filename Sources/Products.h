// The build-time product setting: everything that differs between the six bundles, in one table.
#pragma once

#include <cstdint>
#include <string>

class CBaseEffect;
class CBaseEditor;

// Text formatter of a parameter: effect and unscaled value in, display text out.
typedef std::string (*Decorator)(CBaseEffect* effect, float value);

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

enum ECurveType
{
    kCurveLinear = 0,
    kCurveLog = 1,
    kCurveOctave = 2,
    kCurvePower = 3,
    kCurveStepped = 4,
};

// Module ids, the index of CPlugin::GetModule; 6 exists only in module preset tables.
enum EModuleId
{
    MODULE_GATE = 0,
    MODULE_COMPRESSOR = 1,
    MODULE_EXCITER = 2,
    MODULE_STATE_EQ = 3,
    MODULE_PULSE_EQ = 4,
    MODULE_BUS_COMPRESSOR = 5,
    MODULE_PREAMP = 6,
};

// One row of a parameter table, in declaration order. A row named "Power" is locked.
struct CParameterRow
{
    int index;
    int curve;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    Decorator decorator;
    float smoothingMs;
    float exponent;
};

struct CProductSetting
{
    EProduct product;
    const char* name;            // product string, effect name, product folder, alert title
    int32_t uniqueId;            // four-character code, first character most significant
    int numParameters;           // N
    const char* pinNames[2];     // input and output pins 0 and 1
    int moduleId;                // the product's module (EModuleId)
    const char* presetFolder;    // below the support-folder root
    const char* userPresetFolder;
    const char* version;         // about box
    const CParameterRow* parameters;
    int numParameterRows;
    // Makes the product's editor for its effect; null for a product without one.
    CBaseEditor* (*createEditor)(CBaseEffect* effect);
};

constexpr const char* VENDOR_NAME = "Tesselforge";
constexpr int VENDOR_VERSION = 1020;
constexpr int MAX_PARAMETERS = 18;  // the largest N of any product

const CProductSetting& GetProductSetting(EProduct product);

// The product of this bundle. Each bundle defines it from its build-time choice; test programs
// define their own so that one program can play every product.
const CProductSetting& CurrentProduct();
