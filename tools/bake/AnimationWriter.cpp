/*
 * Completes an animation description and writes it as indented JSON. A first pass fills in missing
 * tracks, start values and end keys, and refuses what it cannot complete; only then is the text
 * built in memory and saved. The writing code can therefore count on a first key with every field
 * set. Later keys may still lack fields, and those are left out of the JSON.
 */
#include "tools/bake/AnimationWriter.h"

#include "tools/bake/Canvas.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace bake {

// Adding a part can move the whole vector, so a reference from an earlier call may dangle once a
// new part gets its track.
AnimTrack& AnimMovement::track(const std::string& part) {
    for (AnimTrack& t : tracks)
        if (t.part == part)
            return t;
    tracks.push_back({part, {}});
    return tracks.back();
}

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Values within 1e-9 of a whole number come out as integers: 3.0 is written as 3, while 0.25 stays
// a decimal.
void number(Writer& w, const char* name, double v) {
    w.Key(name);
    double r = std::round(v);
    if (std::fabs(v - r) < 1e-9)
        w.Int(static_cast<int>(r));
    else
        w.Double(v);
}

// Completes every movement as the header promises; false (printed) for a broken movement.
bool normalise(AnimDescription& d) {
    // The first frame each part shows, in movement order, gathered before anything is changed. It
    // lends a picture to a track that names none.
    std::map<std::string, std::string> firstFrame;
    for (const AnimMovement& m : d.movements)
        for (const AnimTrack& t : m.tracks)
            for (const AnimKey& k : t.keys)
                if (k.frame && !firstFrame.count(t.part))
                    firstFrame[t.part] = *k.frame;
    for (AnimMovement& m : d.movements) {
        for (const AnimPart& p : d.parts) {
            bool present = false;
            for (const AnimTrack& t : m.tracks)
                present = present || t.part == p.name;
            // The hidden track names no frame itself; the loop below takes one from firstFrame, so
            // a part that no movement shows gets the whole description refused.
            if (!present)
                m.track(p.name).keys = {key(0).alpha(0), key(m.duration)};
        }
        for (AnimTrack& t : m.tracks) {
            if (t.keys.empty() || t.keys.front().t > 0)
                t.keys.insert(t.keys.begin(), key(0));
            // Bound after the insertion above and last used before the push_back below, as either
            // could move the keys and leave it dangling.
            AnimKey& k0 = t.keys.front();
            // The track's own first frame wins over one from another movement: with a frame only
            // at 0.5 s, the part shows it from 0 already.
            if (!k0.frame) {
                for (const AnimKey& k : t.keys)
                    if (k.frame && !k0.frame)
                        k0.frame = k.frame;
                if (!k0.frame && firstFrame.count(t.part))
                    k0.frame = firstFrame[t.part];
            }
            if (!k0.frame) {
                std::fprintf(stderr, "bake: animation %s, movement %d: part %s shows no frame\n",
                             d.name.c_str(), m.index, t.part.c_str());
                return false;
            }
            k0.x = k0.x.value_or(0);
            k0.y = k0.y.value_or(0);
            k0.scaleX = k0.scaleX.value_or(1);
            k0.scaleY = k0.scaleY.value_or(1);
            k0.rotation = k0.rotation.value_or(0);
            k0.opacity = k0.opacity.value_or(255);
            // Equal times pass; only a step back, such as 0.4 after 0.5, is refused.
            for (size_t i = 1; i < t.keys.size(); ++i)
                if (t.keys[i].t < t.keys[i - 1].t) {
                    std::fprintf(stderr, "bake: animation %s, movement %d, part %s: keys go back in time\n",
                                 d.name.c_str(), m.index, t.part.c_str());
                    return false;
                }
            // The slack forgives rounding in summed times, like 0.1 + 0.2 against 0.3.
            if (t.keys.back().t > m.duration + 1e-9) {
                std::fprintf(stderr, "bake: animation %s, movement %d, part %s: a key lies past the end\n",
                             d.name.c_str(), m.index, t.part.c_str());
                return false;
            }
            if (t.keys.back().t < m.duration)
                t.keys.push_back(key(m.duration));
        }
    }
    return true;
}

} // namespace

// d is the function's own copy, so completing it leaves the caller's description as it was. A
// refusal returns before the file is opened, so an existing one stays untouched.
bool writeAnimation(const std::string& path, AnimDescription d) {
    if (!normalise(d))
        return false;
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.SetIndent(' ', 2);
    // Cuts decimals rather than rounding them: 0.12345 becomes 0.1234.
    w.SetMaxDecimalPlaces(4);
    w.StartObject();
    w.Key("kind");
    w.String("animation");
    w.Key("version");
    w.Int(1);
    w.Key("name");
    w.String(d.name.c_str());
    w.Key("parts");
    w.StartArray();
    for (const AnimPart& p : d.parts) {
        w.StartObject();
        w.Key("name");
        w.String(p.name.c_str());
        w.Key("z");
        w.Int(p.z);
        w.EndObject();
    }
    w.EndArray();
    w.Key("movements");
    w.StartArray();
    for (const AnimMovement& m : d.movements) {
        w.StartObject();
        w.Key("index");
        w.Int(m.index);
        w.Key("name");
        w.String(m.name.c_str());
        number(w, "duration", m.duration);
        w.Key("loop");
        w.Bool(m.loop);
        w.Key("tracks");
        w.StartArray();
        for (const AnimTrack& t : m.tracks) {
            w.StartObject();
            w.Key("part");
            w.String(t.part.c_str());
            w.Key("keys");
            w.StartArray();
            for (const AnimKey& k : t.keys) {
                w.StartObject();
                number(w, "t", k.t);
                if (k.frame) {
                    w.Key("frame");
                    w.String(k.frame->c_str());
                }
                if (k.x)
                    number(w, "x", *k.x);
                if (k.y)
                    number(w, "y", *k.y);
                if (k.scaleX)
                    number(w, "scaleX", *k.scaleX);
                if (k.scaleY)
                    number(w, "scaleY", *k.scaleY);
                if (k.rotation)
                    number(w, "rotation", *k.rotation);
                if (k.opacity)
                    number(w, "opacity", std::round(*k.opacity));
                w.EndObject();
            }
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();

    if (!makeParentDirs(path))
        return false;
    std::ofstream out(path, std::ios::binary);
    out << buf.GetString() << "\n";
    // Writing to a stream that failed to open fails too, so this test also catches a bad path.
    if (!out) {
        std::fprintf(stderr, "bake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace bake
