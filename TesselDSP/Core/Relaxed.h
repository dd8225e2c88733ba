// A value shared between threads without a lock: every access is a relaxed atomic, so a reader
// sees either the old or the new value and the code reads like a plain field.
#pragma once

#include <atomic>

template <typename T>
class CRelaxed
{
public:
    CRelaxed(T v = T()) : value(v) {}
    CRelaxed(const CRelaxed& other) : value(other.load()) {}
    CRelaxed& operator=(const CRelaxed& other)
    {
        store(other.load());
        return *this;
    }
    CRelaxed& operator=(T v)
    {
        store(v);
        return *this;
    }
    operator T() const { return load(); }
    T load() const { return value.load(std::memory_order_relaxed); }
    void store(T v) { value.store(v, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};
