/*
 * Turns the pulse EQ's stepped frequency and filter values into text. Each function keeps a fixed
 * list of labels and leaves the choice of label to ListText.
 */
#include "Parameters.h"


namespace Decorators {

std::string _pulseHiCutFreq2str(CBaseEffect*, float value)
{
    // Five labels, one for each step of HF Cut Freq's range of 0 to 4.
    static const char* const kTexts[] = {"3 kHz", "4 kHz", "5 kHz", "10 kHz", "20 kHz"};
    return ListText(kTexts, value);
}

std::string _pulseHiFreq2str(CBaseEffect*, float value)
{
    // Seven labels for HF Freq's range of 0 to 6. Its default of 3 shows as "8 kHz".
    static const char* const kTexts[] = {"3 kHz",  "4 kHz",  "5 kHz", "8 kHz",
                                         "10 kHz", "12 kHz", "16 kHz"};
    return ListText(kTexts, value);
}

std::string _pulseLoFreq2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"20 Hz",  "30 Hz",  "60 Hz", "100 Hz",
                                         "200 Hz", "400 Hz", "800 Hz"};
    return ListText(kTexts, value);
}

std::string _HPF2str(CBaseEffect*, float value)
{
    // Index 0 is "Off", and HPF defaults to 0, so a new instance shows the filter as off.
    static const char* const kTexts[] = {"Off", "20 Hz", "30 Hz", "40 Hz",
                                         "60 Hz", "80 Hz", "120 Hz"};
    return ListText(kTexts, value);
}

}  // namespace Decorators
