// Queue carrying MIDI control changes from processEvents to the sub-block in which they fall.
#pragma once

#include <cstdint>
#include <deque>

#include "Platform/vst2/AEffect.h"

struct MIDI_EVENT
{
    int32_t kind;        // 1 control change, 0 empty
    int32_t delta;       // sample offset within the host block it arrived in
    int32_t controller;
    float value;         // 0..1
};

class CVstMidiProcessor
{
public:
    void PushEvent(const VstMidiEvent* event);
    // Copies the front record into event; takes it only when its delta is below limit. The limit
    // is wider than a delta, so that one past every delta takes any event.
    bool PopEvent(MIDI_EVENT& event, int64_t limit);
    // Whether PopEvent with this limit would take an event.
    bool HasEventBefore(int64_t limit) const { return !queue.empty() && queue.front().delta < limit; }
    void Reset() { queue.clear(); }
    size_t Size() const { return queue.size(); }

private:
    std::deque<MIDI_EVENT> queue;
};
