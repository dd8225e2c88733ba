/*
 * Keeps only MIDI control changes from incoming events, queuing each with its sample offset and
 * its value divided by 127, and hands them back in arrival order.
 */
#include "VstMidiProcessor.h"

void CVstMidiProcessor::PushEvent(const VstMidiEvent* event)
{
    if (!event)
        return;
    const unsigned status = (unsigned char)event->midiData[0];
    // The upper nibble 0xB marks a control change on any channel.
    if ((status & 0xF0) != 0xB0)
        return;
    MIDI_EVENT record;
    record.kind = 1;
    record.delta = event->deltaFrames;
    record.controller = (signed char)event->midiData[1];
    record.value = (float)((signed char)event->midiData[2] / 127.0);
    queue.push_back(record);
}

bool CVstMidiProcessor::PopEvent(MIDI_EVENT& event, int64_t limit)
{
    if (queue.empty())
        return false;
    event = queue.front();
    if (event.delta >= limit)
        return false;
    queue.pop_front();
    return true;
}
