// Reference-counted interfaces: every object that crosses between a plug-in and its host
// answers QueryInterface, AddRef and Release. Each binary keeps its own count of live objects,
// which its ACFCanUnloadNow reports.
#pragma once

#include <atomic>

#include "AAX.h"

typedef AAX_CTypeID AAX_IID;

constexpr AAX_IID IID_IACFUnknown = AAX_FourCC('u', 'n', 'k', 'n');
constexpr AAX_IID IID_IAAXEffectParameters = AAX_FourCC('e', 'f', 'p', 'r');
constexpr AAX_IID IID_IAAXEffectGUI = AAX_FourCC('e', 'g', 'u', 'i');
constexpr AAX_IID IID_IAAXViewContainer = AAX_FourCC('v', 'w', 'c', 't');
constexpr AAX_IID IID_IAAXController = AAX_FourCC('c', 't', 'r', 'l');
constexpr AAX_IID IID_IAAXAutomationDelegate = AAX_FourCC('a', 'u', 't', 'o');

class IACFUnknown
{
public:
    // On success *out holds the interface with one reference added for the caller.
    virtual AAX_Result QueryInterface(AAX_IID iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IACFUnknown() = default;
};

// Objects of this binary that are alive now.
inline std::atomic<int32_t>& AAX_LiveObjectCount()
{
    static std::atomic<int32_t> count{0};
    return count;
}

// The reference-counted component base: starts with one reference (the creator's), deletes
// itself at zero, and answers QueryInterface through InternalQueryInterface.
template <typename Interface>
class AAX_CUnknown : public Interface
{
public:
    AAX_CUnknown() { AAX_LiveObjectCount().fetch_add(1, std::memory_order_relaxed); }
    AAX_CUnknown(const AAX_CUnknown&) = delete;
    AAX_CUnknown& operator=(const AAX_CUnknown&) = delete;

    AAX_Result QueryInterface(AAX_IID iid, void** out) override
    {
        if (!out)
            return AAX_ERROR_NULL_OBJECT;
        *out = nullptr;
        if (InternalQueryInterface(iid, out) != AAX_SUCCESS || !*out)
        {
            *out = nullptr;
            return AAX_ERROR_NULL_OBJECT;
        }
        AddRef();
        return AAX_SUCCESS;
    }
    uint32_t AddRef() override { return refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override
    {
        const uint32_t left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    // Answers this object's interfaces (without adding a reference).
    virtual AAX_Result InternalQueryInterface(AAX_IID iid, void** out)
    {
        if (iid == IID_IACFUnknown)
        {
            *out = static_cast<IACFUnknown*>(this);
            return AAX_SUCCESS;
        }
        return AAX_ERROR_NULL_OBJECT;
    }

    virtual ~AAX_CUnknown() { AAX_LiveObjectCount().fetch_sub(1, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> refs{1};
};

// Holds one reference to an interface for as long as it lives.
template <typename Interface>
class AAX_CRef
{
public:
    AAX_CRef() = default;
    ~AAX_CRef() { Reset(); }
    AAX_CRef(const AAX_CRef&) = delete;
    AAX_CRef& operator=(const AAX_CRef&) = delete;

    // Queries `from` for the interface; false (and empty) when it does not give it.
    bool Query(IACFUnknown* from, AAX_IID iid)
    {
        Reset();
        void* got = nullptr;
        if (from && from->QueryInterface(iid, &got) == AAX_SUCCESS && got)
            ptr = static_cast<Interface*>(got);
        return ptr != nullptr;
    }
    void Reset()
    {
        if (ptr)
            ptr->Release();
        ptr = nullptr;
    }
    Interface* Get() const { return ptr; }
    Interface* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    Interface* ptr = nullptr;
};
