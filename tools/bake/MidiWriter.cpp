/*
 * Collects MIDI events per track in memory and turns them into the bytes of a file in one go. The
 * constructor makes the tempo track, the callers add tracks and events in any order of time, and
 * push gives each event the keys that write later sorts by. write then replaces absolute ticks
 * with the distances between events that the format wants, working on copies so that the writer
 * stays unchanged.
 */
#include "tools/bake/MidiWriter.h"

#include "tools/bake/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace bake {

namespace {

// MIDI files store numbers with the highest byte first, whatever the machine's own order.
void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void be16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Variable-length quantity: seven bits per byte, high bit set on all but the last.
void vlq(std::vector<uint8_t>& out, uint32_t v) {
    // Five groups of seven bits hold any 32-bit value.
    uint8_t buf[5];
    int n = 0;
    // Groups are collected lowest first and written out backwards: 480 gives 0x60, then 0x83, and
    // goes out as 83 60.
    buf[n++] = v & 0x7f;
    while (v >>= 7)
        buf[n++] = static_cast<uint8_t>((v & 0x7f) | 0x80);
    while (n--)
        out.push_back(buf[n]);
}

std::vector<uint8_t> trackName(const std::string& name) {
    std::vector<uint8_t> b = {0xff, 0x03};
    vlq(b, static_cast<uint32_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

} // namespace

// Makes the tempo track first, so it is track 0 and callers' tracks start at 1. The tempo is
// stored as microseconds per quarter note: 126 beats a minute gives 476190.
MidiWriter::MidiWriter(double beatsPerMinute) : _bpm(beatsPerMinute) {
    addTrack("tempo");
    uint32_t usPerQuarter = static_cast<uint32_t>(std::lround(60000000.0 / _bpm));
    push(0, 0, 1,
         {0xff, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
    push(0, 0, 1, {0xff, 0x58, 0x04, 4, 2, 24, 8}); // 4/4
}

int MidiWriter::addTrack(const std::string& name) {
    _tracks.push_back({name, {}});
    int t = static_cast<int>(_tracks.size()) - 1;
    push(t, 0, 1, trackName(name));
    return t;
}

// track must come from addTrack, as it is not checked. _seq runs across all tracks, but only its
// order within one matters.
void MidiWriter::push(int track, int tick, int order, std::vector<uint8_t> bytes) {
    _tracks[track].events.push_back({tick, order, _seq++, std::move(bytes)});
}

void MidiWriter::program(int track, int channel, int tick, int prog) {
    push(track, tick, 1, {uint8_t(0xc0 | channel), uint8_t(prog & 0x7f)});
}

void MidiWriter::controller(int track, int channel, int tick, int number, int value) {
    push(track, tick, 1, {uint8_t(0xb0 | channel), uint8_t(number & 0x7f), uint8_t(value & 0x7f)});
}

// length must be above 0, or the note-off would sort ahead of its own note-on. Velocity is kept at
// 1 or more because a note-on with velocity 0 means note-off.
void MidiWriter::note(int track, int channel, int tick, int length, int key, int velocity) {
    push(track, tick, 1,
         {uint8_t(0x90 | channel), uint8_t(key & 0x7f), uint8_t(std::clamp(velocity, 1, 127))});
    push(track, tick + length, 0, {uint8_t(0x80 | channel), uint8_t(key & 0x7f), 0});
}

bool MidiWriter::write(const std::string& path) const {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    be32(out, 6);
    be16(out, 1);
    be16(out, static_cast<uint16_t>(_tracks.size()));
    be16(out, kTicksPerQuarter);
    for (const Track& t : _tracks) {
        std::vector<Event> events = t.events;
        // std::sort is not stable, so seq has to settle the ties.
        std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            if (a.tick != b.tick)
                return a.tick < b.tick;
            if (a.order != b.order)
                return a.order < b.order;
            return a.seq < b.seq;
        });
        std::vector<uint8_t> body;
        int last = 0;
        for (const Event& e : events) {
            vlq(body, static_cast<uint32_t>(e.tick - last));
            last = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        // The wait before the end mark fills the track up to _end, or is 0 if the last event is
        // already past it.
        vlq(body, static_cast<uint32_t>(std::max(0, _end - last)));
        body.insert(body.end(), {0xff, 0x2f, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk states its length ahead of its data, which is why body is built separately.
        be32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    if (!makeParentDirs(path))
        return false;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Catches a failed open as well as a failed write.
    if (!f) {
        std::fprintf(stderr, "bake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace bake
