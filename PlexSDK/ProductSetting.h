// What the shared code reads of the product it is built for. The products layer holds the
// table of every product; the bundle (or a test program) answers CurrentProduct().
#pragma once

#include <cstdint>
#include <string>

class CBaseEffect;
class CBaseEditor;

// Text formatter of a parameter: effect and unscaled value in, display text out.
typedef std::string (*Decorator)(CBaseEffect* effect, float value);

enum ECurveType
{
    kCurveLinear = 0,
    kCurveLog = 1,
    kCurveOctave = 2,
    kCurvePower = 3,
    kCurveStepped = 4,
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
    int product;                 // its place in the products table
    const char* name;            // product string, effect name, product folder, alert title
    int32_t uniqueId;            // four-character code, first character most significant
    int numParameters;           // N
    const char* pinNames[2];     // input and output pins 0 and 1
    int moduleId;                // the engine's module id of the product's module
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

// The product of this bundle. Each bundle defines it from its build-time choice; test programs
// define their own so that one program can play every product.
const CProductSetting& CurrentProduct();
