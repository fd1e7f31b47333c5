#pragma once

#include <string>

namespace bake {

// Plays the MIDI file at midiPath through the FluidSynth program with a General MIDI soundfont and
// writes the result as a stereo Ogg Vorbis file of exactly loopSeconds at 44.1 kHz: what rings on
// past the end (the last notes' release, the reverb) is added onto the beginning, as it sounds when
// the tune comes round, so the file loops without a seam. False after printing what failed.
bool renderLoopedOgg(const std::string& midiPath, double loopSeconds, const std::string& oggPath);

} // namespace bake
