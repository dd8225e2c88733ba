// Developer tools of the AAX wrapper: files that accompany an AAX plug-in, made from an opened
// effect into the current working folder. Nothing in the wrapper calls them.
#pragma once

struct AEffect;

// One settings file per program, "<number> - <name>.tfx": the parameters, and the effect's bank
// chunk when it keeps its state as chunks. Big-endian throughout.
void convert_presets(AEffect* effect);

// The control-surface page table "PageTable.xml": one page per parameter, then the bypass.
void build_pagetable(AEffect* effect);
