// Butterworth low- or high-pass of selectable order (6 dB per octave per order): one first-order
// section for odd orders and order / 2 second-order sections with the Butterworth pole Qs.
// Sections are allocated once, for the largest order given at construction.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "SectionChain.h"
#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/OnePoleFilter.h"
#include "TesselDSP/Core/Relaxed.h"

namespace TesselDSP
{

template <typename T>
class CVariableSlopeFilter
{
public:
    CVariableSlopeFilter(int maxOrder, T sampleRate)
        : sampleRate(sampleRate),
          onePole(sampleRate),
          maximumOrder(maxOrder > 0 ? maxOrder : 0),
          allocatedCount(maximumOrder / 2)
    {
        qTable.assign(static_cast<size_t>(allocatedCount), 0.f);
        sections.reserve(static_cast<size_t>(allocatedCount));
        for (int i = 0; i < allocatedCount; ++i)
            sections.emplace_back(new CBiquadFilter<T, 0>(sampleRate));
    }

    // The sections' denormal guards are undone in reverse order of construction.
    ~CVariableSlopeFilter()
    {
        while (!sections.empty())
            sections.pop_back();
    }

    CVariableSlopeFilter(const CVariableSlopeFilter&) = delete;
    CVariableSlopeFilter& operator=(const CVariableSlopeFilter&) = delete;

    void SetSampleRate(T rate)
    {
        sampleRate = rate;
        onePole.SetSampleRate(rate);
        for (auto& section : sections)
            section->SetSampleRate(rate);
    }

    void Reset()
    {
        onePole.Reset();
        for (auto& section : sections)
            section->Reset();
    }

    // type 0 low-pass, 1 high-pass; order 0 passes the signal unchanged. The order is held to
    // 0..the largest order given at construction, since sections exist only up to it.
    void Set(int type, T frequency, int order)
    {
        if (order < 0)
            order = 0;
        if (order > maximumOrder)
            order = maximumOrder;
        if (order != currentOrder)
        {
            onePoleActive = order % 2;
            activeCount = order / 2;
            currentOrder = order;
            BuildQTable();
        }
        if (onePoleActive)
            onePole.Set(type, frequency);
        const int count = activeCount;
        for (int i = 0; i < count; ++i)
            sections[static_cast<size_t>(i)]->Set(type, frequency, static_cast<T>(qTable[static_cast<size_t>(i)]),
                                                  static_cast<T>(0));
    }

    void ProcessStereo(T& left, T& right)
    {
        if (onePoleActive)
            onePole.ProcessStereo(left, right);
        const int count = activeCount;
        for (int i = 0; i < count; ++i)
            sections[static_cast<size_t>(i)]->ProcessStereo(left, right);
    }

    // ProcessStereo over n samples in turn: each section sees the same sequence as sample by
    // sample, the second-order sections running side by side in one loop.
    void ProcessBlock(T* left, T* right, int n)
    {
        ProcessOnePoleBlock(left, right, n);
        CSectionChain<T> chain;
        AppendSections(chain);
        chain.ProcessBlock(left, right, n);
    }

    // The two parts of ProcessBlock, for an owner that chains this filter's sections with others:
    // the first-order section (odd orders, which have no second-order sections), and the active
    // second-order sections appended to a chain in their order.
    void ProcessOnePoleBlock(T* left, T* right, int n)
    {
        if (onePoleActive)
            onePole.ProcessBlock(left, right, n);
    }
    void AppendSections(CSectionChain<T>& chain)
    {
        const int count = activeCount;
        for (int i = 0; i < count; ++i)
            chain.Add(sections[static_cast<size_t>(i)].get());
    }

    // Multiplies the product of the active sections' magnitudes into response.
    void GetMagnitudeResponse(CFilterResponseSpec& responseGrid, double* response) const
    {
        if (onePoleActive)
            onePole.GetMagnitudeResponse(responseGrid, response);
        const int count = activeCount;
        for (int i = 0; i < count; ++i)
            sections[static_cast<size_t>(i)]->GetMagnitudeResponse(responseGrid, response);
    }

    // The i-th active second-order section, for an owner that runs it inside a loop of its own;
    // null outside the active sections.
    CBiquadFilter<T, 0>* GetSection(int i)
    {
        return i >= 0 && i < activeCount ? sections[static_cast<size_t>(i)].get() : nullptr;
    }

    int GetOrder() const { return currentOrder; }
    T GetSampleRate() const { return sampleRate; }

private:
    // The Butterworth pole Q of each second-order pair.
    void BuildQTable()
    {
        const int order = currentOrder;
        const int count = activeCount;
        for (int i = 0; i < count; ++i)
            qTable[static_cast<size_t>(i)] =
                -0.5f / cosf(static_cast<float>(order + 2 * i + 1) / static_cast<float>(2 * order) * static_cast<float>(PI));
    }

    T sampleRate;
    COnePoleFilter<T> onePole;  // constructed before the sections, destroyed after them
    std::vector<std::unique_ptr<CBiquadFilter<T, 0>>> sections;
    std::vector<float> qTable;
    // Order and counts are also read by the views on another thread.
    CRelaxed<int> currentOrder = 0;
    const int maximumOrder;
    CRelaxed<int> activeCount = 0;
    const int allocatedCount;
    CRelaxed<int> onePoleActive = 0;
};

}  // namespace TesselDSP
