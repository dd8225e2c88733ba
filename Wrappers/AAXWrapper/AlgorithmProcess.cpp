/*
 * Runs the effect for each instance the host hands over. ROV2OVI_AlgorithmProcessFunction walks
 * the context records, and ProcessContext reaches the wrapper's data model through the owner
 * record. It fills the effect's time info from the context and transport, reports larger blocks
 * and new rates, and delivers MIDI. It then either passes audio through or runs processReplacing
 * on copies of the inputs. A mono output stem gets the average of the effect's two outputs, with
 * the second written into the record's scratch buffer. Channel lookups go through Channel, which
 * treats the first null pointer as the end of the array.
 */
#include "AlgorithmProcess.h"

#include <cstring>

#include "Parameters.h"

namespace {

// Set on every time info that WriteTime fills from a transport; the playing and cycle-active bits
// are added per call.
constexpr VstInt32 TIME_FLAGS = kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstCyclePosValid |
                                kVstTimeSigValid;

// Channel i of a null-terminated array of channel pointers, or null when the stem has no such
// channel.
float* Channel(float* const* channels, int i)
{
    if (!channels)
        return nullptr;
    // A null entry before index i ends the array, so later slots are never read. For example, with
    // {L, null} and i = 2, c = 1 hits the null and the result is null.
    for (int c = 0; c < i; ++c)
        if (!channels[c])
            return nullptr;
    return channels[i];
}

void WriteTime(VstTimeInfo& time, const SROV2OVI_Alg_Context& context)
{
    // Each field is written only when its pointer is present, so an absent one leaves the previous
    // value in place.
    if (context.mSampleRateP)
        time.sampleRate = (double)*context.mSampleRateP;
    if (context.mClockP)
        time.nanoSeconds = (double)*context.mClockP;
    AAX_ITransport* transport = context.mTransportNodeP ? context.mTransportNodeP->GetTransport() : nullptr;
    if (!transport)
        return;
    double tempo = 0;
    int32_t numerator = 0, denominator = 0;
    bool playing = false, looping = false;
    int64_t loopStart = 0, loopEnd = 0, tick = 0, sample = 0;
    transport->GetCurrentTempo(&tempo);
    transport->GetCurrentMeter(&numerator, &denominator);
    transport->IsTransportPlaying(&playing);
    transport->GetCurrentLoopPosition(&looping, &loopStart, &loopEnd);
    transport->GetCurrentTickPosition(&tick);
    transport->GetCurrentNativeSampleLocation(&sample);
    time.tempo = tempo;
    time.timeSigNumerator = numerator;
    time.timeSigDenominator = denominator;
    // Tick counts become quarter notes by dividing by AAX_TICKS_PER_QUARTER; the loop bounds use
    // the same scale.
    time.ppqPos = (double)tick / AAX_TICKS_PER_QUARTER;
    time.cycleStartPos = (double)loopStart / AAX_TICKS_PER_QUARTER;
    time.cycleEndPos = (double)loopEnd / AAX_TICKS_PER_QUARTER;
    time.samplePos = (double)sample;
    time.flags = TIME_FLAGS | (playing ? kVstTransportPlaying : 0) | (looping ? kVstTransportCycleActive : 0);
}

// One dispatcher call per packet, each a list of one event.
void DeliverMidi(AEffect* effect, AAX_IMIDINode* node)
{
    AAX_CMidiStream* stream = node ? node->GetNodeBuffer() : nullptr;
    if (!stream || !stream->mBuffer)
        return;
    for (uint32_t p = 0; p < stream->mBufferSize; ++p)
    {
        const AAX_CMidiPacket& packet = stream->mBuffer[p];
        VstMidiEvent event;
        // Zeroing clears the reserved fields and any midiData bytes beyond the packet. The copy is
        // capped at the four bytes of midiData, so a 3-byte packet copies 3 and a longer one only
        // its first 4.
        std::memset(&event, 0, sizeof(event));
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = (VstInt32)packet.mTimestamp;
        event.flags = packet.mIsImmediate ? kVstMidiEventIsRealtime : 0;
        const uint32_t length = packet.mLength < 4 ? packet.mLength : 4;
        std::memcpy(event.midiData, packet.mData, length);
        VstEvents events;
        std::memset(&events, 0, sizeof(events));
        events.numEvents = 1;
        events.events[0] = reinterpret_cast<VstEvent*>(&event);
        // The event and its list live on the stack only for this call.
        effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0);
    }
}

// The wrapper's own bypass: each output of the effect's pin count gets its input (the mono
// input on every output of a mono-in component), the rest silence.
void PassThrough(const AEffect& effect, float* const* inputs, float* const* outputs, int32_t n)
{
    const int32_t numOutputs = effect.numOutputs;
    int32_t i = 0;
    // The loop runs up to the smaller pin count. A missing input past the first falls back to
    // input 0. memmove is used because the buffers may overlap, and an identical pointer needs no
    // copy.
    for (; i < effect.numInputs && i < numOutputs; ++i)
    {
        float* in = Channel(inputs, i);
        if (!in && i > 0)
            in = Channel(inputs, 0);
        float* out = Channel(outputs, i);
        if (in && out && in != out)
            std::memmove(out, in, sizeof(float) * (size_t)n);
    }
    // Outputs with no matching input are silenced.
    for (; i < numOutputs; ++i)
        if (float* out = Channel(outputs, i))
            std::memset(out, 0, sizeof(float) * (size_t)n);
}

void ProcessContext(SROV2OVI_Alg_Context& context)
{
    SROV2OVI_OwnerRecord* record = context.mOwnerP;
    if (!record || !record->owner)
        return;
    ROV2OVI_Parameters& owner = *record->owner;
    AEffect* effect = owner.GetEffect();
    if (!effect)
        return;

    WriteTime(*owner.TimeInfo(), context);
    // A missing or non-positive length gives 0, so every copy and loop below does nothing.
    const int32_t n = context.mBufferLengthP && *context.mBufferLengthP > 0 ? *context.mBufferLengthP : 0;
    const bool bypass = owner.handleBypass();

    // Longer blocks and new rates first: the resume they need clears events sent before it.
    if (!bypass)
    {
        // Only a block larger than the one already told is reported. The buffers are also rebuilt
        // whenever any of them is missing.
        const bool resized = n > owner.BlockSizeTold();
        if (resized)
            owner.TellBlockSize(n);
        if (resized || !record->leftInput || !record->rightInput || !record->scratchOutput)
            owner.ReplaceBuffers(*record);
        // With no rate pointer, the rate already told is used, so no change is reported.
        const float rate = context.mSampleRateP ? *context.mSampleRateP : owner.SampleRateTold();
        if (!(rate == owner.SampleRateTold()))
            owner.TellSampleRate(rate);
    }

    // Delivery comes before the bypass test, so events reach the effect even while bypassed.
    if (owner.EffectReceivesEvents())
        DeliverMidi(effect, context.mMIDINodeInP);

    if (bypass)
    {
        PassThrough(*effect, context.mInputPP, context.mOutputPP, n);
        return;
    }

    float* in0 = Channel(context.mInputPP, 0);
    float* in1 = Channel(context.mInputPP, 1);
    // A mono input fills both the left and right copies.
    if (!in1)
        in1 = in0;
    if (in0)
        std::memcpy(record->leftInput, in0, sizeof(float) * (size_t)n);
    if (in1)
        std::memcpy(record->rightInput, in1, sizeof(float) * (size_t)n);
    float* out0 = Channel(context.mOutputPP, 0);
    float* out1 = Channel(context.mOutputPP, 1);
    float* inputs[2] = {record->leftInput, record->rightInput};
    // For example, 0.4 on the first output and 0.2 in scratch give 0.3.
    float* outputs[2] = {out0, out1 ? out1 : record->scratchOutput};
    effect->processReplacing(effect, inputs, outputs, n);
    // An effect with one output never writes the scratch buffer: its output stands alone.
    if (!out1 && out0 && effect->numOutputs >= 2)
        for (int32_t i = 0; i < n; ++i)
            out0[i] = (out0[i] + record->scratchOutput[i]) * 0.5f;
}

}  // namespace

void ROV2OVI_AlgorithmProcessFunction(void* const instancesBegin[], const void* instancesEnd)
{
    // Null entries in the range are skipped.
    for (void* const* instance = instancesBegin; instance != instancesEnd; ++instance)
        if (*instance)
            ProcessContext(*static_cast<SROV2OVI_Alg_Context*>(*instance));
}
