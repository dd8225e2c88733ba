// What the shared code reads of the product it is built for. The products layer holds the
// table of every product; the bundle (or a test program) answers CurrentProduct().
#pragma once

#include <cstddef>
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

// A locked parameter keeps its value when a chunk or preset is loaded and when presets are reset.
enum ELock : bool
{
    kUnlocked = false,
    kLocked = true,
};

// One row of a parameter table, in declaration order.
struct CParameterRow
{
    int index;
    int curve;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    Decorator decorator;
    ELock lock = kUnlocked;
    float smoothingMs = 50.f;
    float exponent = 1.f;
};

// The default of the row that declares index; 0, as for a parameter never declared, without one.
template <size_t ROWS>
constexpr float ParameterDefault(const CParameterRow (&rows)[ROWS], int index)
{
    for (const CParameterRow& row : rows)
        if (row.index == index)
            return row.defaultValue;
    return 0.f;
}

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
// Every product's parameter 0: the effect's Power, which lets the effect run its chain.
constexpr int POWER_PARAMETER = 0;

// The product of this bundle. Each bundle defines it from its build-time choice; test programs
// define their own so that one program can play every product.
const CProductSetting& CurrentProduct();
