// What the fuzz targets share: the product seam and a fresh effect for each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Individual/Products.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"

// The product whose id opens the data (VX-Gate, the largest, when none does), made current.
EProduct SelectProductOf(const uint8_t* data, size_t size);
void SelectProduct(EProduct product);

// The product's effect behind its binding, with a host that answers every call at once;
// withBlocks registers a few raw parameter blocks.
std::unique_ptr<CVstWrapper> MakeEffect(bool withBlocks = true);

// One such effect (with blocks) per product for the whole run: building the product's modules
// for every input would cost far more than the load under test. A load overwrites all it reads.
CVstWrapper& SharedEffect();

// Exercises what a load feeds: smoothing, texts, MIDI-mapped changes and writing the state.
void UseLoadedState(CVstWrapper& wrapper);

// A file of this process for inputs that must come from disk.
const std::string& ScratchFile();
bool WriteScratchFile(const uint8_t* data, size_t size);
