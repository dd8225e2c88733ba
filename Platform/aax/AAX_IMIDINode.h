// MIDI and transport as the host hands them to a process function: a MIDI node's packet buffer
// for this block, and the host's transport state.
#pragma once

#include "AAX.h"

struct AAX_CMidiPacket
{
    uint32_t mTimestamp = 0;  // sample offset in the block
    uint32_t mLength = 0;     // bytes of mData in use
    unsigned char mData[4] = {};
    AAX_CBoolean mIsImmediate = 0;
};

struct AAX_CMidiStream
{
    uint32_t mBufferSize = 0;  // packets
    AAX_CMidiPacket* mBuffer = nullptr;
};

// Positions are in ticks (960000 per quarter note) or samples.
class AAX_ITransport
{
public:
    virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
    virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
    virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTick, int64_t* endTick) const = 0;
    virtual AAX_Result GetCurrentTickPosition(int64_t* tick) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sample) const = 0;

protected:
    ~AAX_ITransport() = default;
};

constexpr double AAX_TICKS_PER_QUARTER = 960000.0;

class AAX_IMIDINode
{
public:
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
    // Null when the host gives no transport through this node.
    virtual AAX_ITransport* GetTransport() = 0;

protected:
    ~AAX_IMIDINode() = default;
};
