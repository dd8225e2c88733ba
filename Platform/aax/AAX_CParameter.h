// Parameters: the host sees normalized (0..1) values; a taper delegate maps them to the real
// value and a display delegate turns the real value into text. A parameter keeps its own copies
// of the delegates it is given.
#pragma once

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AAX_IController.h"

// A parameter stores only the normalized value and converts through these in both directions.
// Clone lets each parameter own its own copy.
template <typename T>
class AAX_ITaperDelegate
{
public:
    virtual ~AAX_ITaperDelegate() = default;
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T NormalizedToReal(double normalized) const = 0;
    virtual double RealToNormalized(T real) const = 0;
};

// Linear between min and max; a RealPrecision above 0 rounds the real value to 1/RealPrecision.
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    explicit AAX_CLinearTaperDelegate(T minValue = 0, T maxValue = 1) : minValue(minValue), maxValue(maxValue) {}
    AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
    // Example: min -20, max 20, normalized 0.25 gives -20 + 0.25 × 40 = -10. With RealPrecision
    // 10, -10.04 rounds to -10.0. Normalized values outside 0..1 are not clamped, and for an
    // integer T the final cast truncates toward zero, so 2.7 becomes 2.
    T NormalizedToReal(double normalized) const override
    {
        double real = (double)minValue + normalized * ((double)maxValue - (double)minValue);
        if (RealPrecision > 0)
            real = std::round(real * RealPrecision) / RealPrecision;
        return (T)real;
    }
    double RealToNormalized(T real) const override
    {
        const double range = (double)maxValue - (double)minValue;
        // When min equals max the result is 0, which avoids a division by zero.
        return range != 0 ? ((double)real - (double)minValue) / range : 0.0;
    }

private:
    T minValue;
    T maxValue;
};

template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
    // The threshold counts 0.5 as true and 0.49 as false.
    T NormalizedToReal(double normalized) const override { return (T)(normalized >= 0.5); }
    // Any non-zero real value maps to 1.
    double RealToNormalized(T real) const override { return real ? 1.0 : 0.0; }
};

template <typename T>
class AAX_IDisplayDelegate
{
public:
    virtual ~AAX_IDisplayDelegate() = default;
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    virtual bool ValueToString(T value, AAX_CString* valueString) const = 0;
    virtual bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool StringToValue(const AAX_CString& valueString, T* value) const = 0;
};

template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CBinaryDisplayDelegate(const char* falseString, const char* trueString)
        : falseString(falseString), trueString(trueString)
    {
    }
    AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }
    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        if (!valueString)
            return false;
        valueString->Set(value ? trueString.c_str() : falseString.c_str());
        return true;
    }
    // The character limit is ignored, and the full label is returned.
    bool ValueToString(T value, int32_t, AAX_CString* valueString) const override
    {
        return ValueToString(value, valueString);
    }
    // Only an exact, case-sensitive match of either label succeeds. Anything else returns false
    // and leaves *value unchanged.
    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        if (!value)
            return false;
        if (valueString.StdString() == trueString || valueString.StdString() == falseString)
        {
            *value = (T)(valueString.StdString() == trueString);
            return true;
        }
        return false;
    }

private:
    std::string falseString;
    std::string trueString;
};

// A parameter as the data model and the host see it, whatever its value type.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;
    virtual AAX_CParamID Identifier() const = 0;
    virtual const char* Name() const = 0;
    virtual bool Automatable() const = 0;
    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    // Through the host's automation when there is one, else directly.
    virtual void SetNormalizedValue(double value) = 0;
    // Stores the value without telling anyone.
    virtual void UpdateNormalizedValue(double value) = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;
    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automation) = 0;
    virtual bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
};

template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    // The default is converted through the caller's taper and becomes both the normalized default
    // and the starting value. Both delegates are cloned, so the caller's objects may be
    // temporaries. A null id or name is stored as empty text.
    AAX_CParameter(AAX_CParamID id, const char* name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                   const AAX_IDisplayDelegate<T>& display, bool automatable)
        : id(id ? id : ""),
          name(name ? name : ""),
          automatable(automatable),
          taper(taper.Clone()),
          display(display.Clone()),
          normalizedDefault(taper.RealToNormalized(defaultValue)),
          normalized(normalizedDefault)
    {
    }

    AAX_CParamID Identifier() const override { return id.c_str(); }
    const char* Name() const override { return name.c_str(); }
    bool Automatable() const override { return automatable; }
    void SetNumberOfSteps(uint32_t s) override { steps = s; }
    uint32_t GetNumberOfSteps() const override { return steps; }
    void SetType(AAX_EParameterType t) override { type = t; }
    AAX_EParameterType GetType() const override { return type; }
    // The value is atomic so the host, the editor and processing can read it without tearing. It
    // is relaxed because it orders no other data.
    double GetNormalizedValue() const override { return normalized.load(std::memory_order_relaxed); }
    double GetNormalizedDefaultValue() const override { return normalizedDefault; }
    // With a delegate, the stored value stays as it is until UpdateNormalizedValue is called.
    void SetNormalizedValue(double value) override
    {
        if (automation)
            automation->PostSetValueRequest(Identifier(), value);
        else
            UpdateNormalizedValue(value);
    }
    // Stores the value as given, with no clamping or taper.
    void UpdateNormalizedValue(double value) override { normalized.store(value, std::memory_order_relaxed); }
    // Touch and Release do nothing without a delegate.
    void Touch() override
    {
        if (automation)
            automation->PostTouchRequest(Identifier());
    }
    void Release() override
    {
        if (automation)
            automation->PostReleaseRequest(Identifier());
    }
    void SetAutomationDelegate(AAX_IAutomationDelegate* a) override { automation = a; }
    // Goes normalized to real to text. Example: a linear taper from -20 to 20 with 0.75 stored
    // gives 10, which the display delegate then formats.
    bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const override
    {
        return display->ValueToString(taper->NormalizedToReal(GetNormalizedValue()), maxNumChars, valueString);
    }
    // Example: a binary taper with 0.6 stored gives 1, so the result is true.
    bool GetValueAsBool(bool* value) const override
    {
        if (!value)
            return false;
        *value = taper->NormalizedToReal(GetNormalizedValue()) != T(0);
        return true;
    }
    bool GetValueAsFloat(float* value) const override
    {
        if (!value)
            return false;
        *value = (float)taper->NormalizedToReal(GetNormalizedValue());
        return true;
    }

private:
    std::string id;
    std::string name;
    bool automatable;
    std::unique_ptr<AAX_ITaperDelegate<T>> taper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> display;
    double normalizedDefault;
    std::atomic<double> normalized;
    // The step count and type are only stored and returned by their accessors.
    uint32_t steps = 0;
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    // The delegate is not owned. The manager sets it, and Uninitialize clears it to null.
    AAX_IAutomationDelegate* automation = nullptr;
};

// Owns the parameters of one data model, in the order they were added (the manager index),
// each with the dirty mark a packet dispatcher would read.
class AAX_CParameterManager
{
public:
    void AddParameter(AAX_IParameter* parameter);
    // Destroys every parameter, so any pointer obtained from GetParameter is left dangling.
    void RemoveAllParameters() { entries.clear(); }
    int32_t NumParameters() const { return (int32_t)entries.size(); }
    AAX_IParameter* GetParameter(int32_t index) const;
    AAX_IParameter* GetParameterByID(AAX_CParamID id) const;
    // The manager index, or -1.
    int32_t ControlIndexFromID(AAX_CParamID id) const;
    void SetAutomationDelegate(AAX_IAutomationDelegate* automation);
    void SetDirty(int32_t index, bool dirty);
    bool IsDirty(int32_t index) const;

private:
    struct CEntry
    {
        std::unique_ptr<AAX_IParameter> parameter;
        // Set when the host updates a value, and cleared only by SetDirty.
        std::atomic<bool> dirty{false};
    };
    std::vector<std::unique_ptr<CEntry>> entries;
    AAX_IAutomationDelegate* automation = nullptr;
};
