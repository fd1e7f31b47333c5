#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

// Writes a Standard MIDI File (format 1, one tempo track plus one track per part). Events are
// given in ticks from the start; each track is sorted when the file is written, note-offs before
// note-ons at the same tick so that repeated notes restrike cleanly.
class MidiWriter {
public:
    static constexpr int kTicksPerQuarter = 480;

    explicit MidiWriter(double beatsPerMinute);

    // A new track named `name`; returns its number for the calls below.
    int addTrack(const std::string& name);
    void program(int track, int channel, int tick, int program);
    void controller(int track, int channel, int tick, int number, int value);
    // A note from `tick` lasting `length` ticks.
    void note(int track, int channel, int tick, int length, int key, int velocity);

    // Every track ends at this tick (or its last event, if later), so a looping player comes round
    // on the bar line rather than after the last note's tail.
    void setEnd(int tick) { _end = tick; }

    // False after printing what failed.
    bool write(const std::string& path) const;

private:
    struct Event {
        int tick;
        int order; // 0 note-off, 1 everything else
        int seq;   // insertion order, so equal events keep their order
        std::vector<uint8_t> bytes;
    };
    struct Track {
        std::string name;
        std::vector<Event> events;
    };
    void push(int track, int tick, int order, std::vector<uint8_t> bytes);

    double _bpm;
    std::vector<Track> _tracks;
    int _seq = 0;
    int _end = 0;
};

} // namespace bake
