// The real-time bridge: the process function every component registers, and the context record
// the host lays out for each instance.
#pragma once

#include "Platform/aax/AAX_IMIDINode.h"

class ROV2OVI_Parameters;

// Private field 7: written by ResetFieldData before processing starts.
struct SROV2OVI_OwnerRecord
{
    ROV2OVI_Parameters* owner;
    float* leftInput;   // the effect reads its inputs from these copies
    float* rightInput;
    float* scratchOutput;  // the effect's second output when the output stem is mono
};

struct SROV2OVI_Alg_Context
{
    float* const* mInputPP;
    float* const* mOutputPP;
    int32_t* mBufferLengthP;
    AAX_CSampleRate* mSampleRateP;
    int64_t* mClockP;
    AAX_IMIDINode* mMIDINodeInP;  // a 4-byte private field instead when the effect takes no events
    AAX_IMIDINode* mTransportNodeP;
    SROV2OVI_OwnerRecord* mOwnerP;
};

static_assert(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mOwnerP) == 7, "eight pointer fields");
static_assert(sizeof(SROV2OVI_OwnerRecord) == 32, "the owner record is a 32-byte private field");

// Processes the context records from instancesBegin up to instancesEnd (each a
// SROV2OVI_Alg_Context), in order.
void ROV2OVI_AlgorithmProcessFunction(void* const instancesBegin[], const void* instancesEnd);
