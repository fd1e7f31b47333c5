/*
 * Turns a JSON animation description into parts and movements, and answers which pose and frame a
 * track has at a given time. load reads the file and hands the text to parse, which runs a
 * DescriptionReader over the JSON and falls back to the file's stem for a missing name. The reader
 * takes parts before movements, because tracks find their part by name, and leaves keys in time
 * order and movements in index order. sample, stillKeyAt and findMovement rely on those orders for
 * their binary searches.
 */
#include "engine/anim/AnimationData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"

namespace engine {

// Every field is mixed linearly and f is not clamped. Rotation takes no shorter way round: 350 to
// 10 at f 0.5 gives 180.
AnimationPose AnimationPose::lerp(const AnimationPose& a, const AnimationPose& b, float f) {
    auto mix = [f](float u, float v) { return u + (v - u) * f; };
    AnimationPose p;
    p.x = mix(a.x, b.x);
    p.y = mix(a.y, b.y);
    p.scaleX = mix(a.scaleX, b.scaleX);
    p.scaleY = mix(a.scaleY, b.scaleY);
    p.rotation = mix(a.rotation, b.rotation);
    p.opacity = mix(a.opacity, b.opacity);
    return p;
}

namespace {

// The comparison is exact. Fields a key leaves out are copied from the key before, so they match
// bit for bit, and a tiny difference merely counts as movement.
bool samePose(const AnimationPose& a, const AnimationPose& b) {
    return a.x == b.x && a.y == b.y && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.rotation == b.rotation && a.opacity == b.opacity;
}

} // namespace

// pose and frame are in and out: a track without keys leaves them untouched, so the caller fills
// in the rest values first, as Animation::applyPose does.
void AnimationTrack::sample(float t, AnimationPose& pose, std::string& frame) const {
    if (keys.empty()) {
        return;
    }
    // The last key at or before t; keys before the first hold the first.
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const AnimationKey& key) { return time < key.t; });
    if (after == keys.begin()) {
        pose = keys.front().pose;
        frame = keys.front().frame;
        return;
    }
    // Of several keys with the same time the last one wins. With keys at 0, 1, 1 and 2, a time
    // just under 1 still blends towards the second, and 1 itself jumps to the third.
    const AnimationKey& from = *(after - 1);
    // The frame is never blended; it holds until the next key's time is reached.
    frame = from.frame;
    if (after == keys.end()) {
        pose = from.pose;
        return;
    }
    float span = after->t - from.t;
    // With x 10 at 1 s and x 20 at 3 s, time 1.5 gives a fraction of 0.25 and x 12.5.
    pose = span > 0 ? AnimationPose::lerp(from.pose, after->pose, (t - from.t) / span) : after->pose;
}

// Returns the key whose pose and frame hold around t, or null while the pose changes; the span is
// filled in either way. For keys at 0, 1 and 2 with poses A, A and B, t 0.5 gives the first key
// with span 0 to 1, t 1.5 gives null, and t 5 the last key with no upper end. The search must pick
// the same key as sample does.
const AnimationKey* AnimationTrack::stillKeyAt(float t, float& spanBegin, float& spanEnd) const {
    spanBegin = -std::numeric_limits<float>::infinity();
    spanEnd = std::numeric_limits<float>::infinity();
    if (keys.empty()) {
        return nullptr;
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const AnimationKey& key) { return time < key.t; });
    if (after != keys.end()) {
        // The end is exclusive: at that very time the next key takes over, perhaps with another
        // frame.
        spanEnd = after->t;
    }
    if (after == keys.begin()) {
        return &keys.front(); // before the first key, which it holds
    }
    const AnimationKey& from = *(after - 1);
    spanBegin = from.t;
    // Only poses are compared, since the frame shown throughout the span is that of from, even if
    // the next key has a different one.
    return after == keys.end() || samePose(from.pose, after->pose) ? &from : nullptr;
}

// Needs movements sorted by index, which read sees to. Indices may have gaps: with 0 and 5, a
// search for 3 lands on 5 and the equality test turns it into null. The pointer lasts only while
// the vector is unchanged.
const AnimationMovement* AnimationData::findMovement(int index) const {
    auto found = std::lower_bound(movements.begin(), movements.end(), index,
                                  [](const AnimationMovement& m, int i) { return m.index < i; });
    return found != movements.end() && found->index == index ? &*found : nullptr;
}

namespace {

using rapidjson::Value;

// Reads one description, stopping at the first problem, which it words with the field's path.
class DescriptionReader {
public:
    explicit DescriptionReader(AnimationData& out) : _out(out) {}

    // kind and version may be left out but must match when given. A failure can leave the output
    // half filled; parse then resets it.
    bool read(const Value& root) {
        if (!root.IsObject()) {
            return fail("", "the document must be an object");
        }
        if (const Value* kind = member(root, "kind")) {
            if (!kind->IsString() || std::string(kind->GetString()) != "animation") {
                return fail("kind", "must be \"animation\"");
            }
        }
        if (const Value* version = member(root, "version")) {
            if (!version->IsInt() || version->GetInt() != 1) {
                return fail("version", "must be 1");
            }
        }
        if (!optString(root, "name", "name", _out.name)) {
            return false;
        }
        // Parts must be read before movements, as readTrack looks their names up in _partIndex.
        const Value* parts = member(root, "parts");
        if (!parts || !parts->IsArray()) {
            return fail("parts", "must be an array");
        }
        for (rapidjson::SizeType i = 0; i < parts->Size(); ++i) {
            if (!readPart((*parts)[i], "parts[" + std::to_string(i) + "]")) {
                return false;
            }
        }
        const Value* movements = member(root, "movements");
        if (!movements || !movements->IsArray()) {
            return fail("movements", "must be an array");
        }
        for (rapidjson::SizeType i = 0; i < movements->Size(); ++i) {
            if (!readMovement((*movements)[i], static_cast<int>(i), "movements[" + std::to_string(i) + "]")) {
                return false;
            }
        }
        // The order findMovement searches by. Indices are unique by now, so an unstable sort gives
        // one definite result.
        std::sort(_out.movements.begin(), _out.movements.end(),
                  [](const AnimationMovement& a, const AnimationMovement& b) { return a.index < b.index; });
        return true;
    }

    const std::string& error() const { return _error; }

private:
    // The value must already be known to be an object. A member that is present but null is still
    // returned, so it fails the caller's type check instead of counting as absent.
    static const Value* member(const Value& object, const char* name) {
        auto found = object.FindMember(name);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }

    // Returns false so that a caller can record the problem and leave in one statement.
    bool fail(const std::string& path, const std::string& what) {
        _error = path.empty() ? what : path + ": " + what;
        return false;
    }

    // An absent member leaves value as it was, which is how defaults, rest poses and earlier keys
    // carry through. path is the enclosing object's; the name is appended here.
    bool optNumber(const Value& object, const char* name, const std::string& path, float& value) {
        const Value* v = member(object, name);
        if (!v) {
            return true;
        }
        if (!v->IsNumber()) {
            return fail(path + "." + name, "must be a number");
        }
        value = static_cast<float>(v->GetDouble());
        return true;
    }

    // Unlike optNumber, path here is already the field's full path.
    bool optString(const Value& object, const char* name, const std::string& path, std::string& value) {
        const Value* v = member(object, name);
        if (!v) {
            return true;
        }
        if (!v->IsString()) {
            return fail(path.empty() ? name : path, "must be a string");
        }
        value = v->GetString();
        return true;
    }

    bool readPose(const Value& object, const std::string& path, AnimationPose& pose) {
        return optNumber(object, "x", path, pose.x) && optNumber(object, "y", path, pose.y) &&
               optNumber(object, "scaleX", path, pose.scaleX) &&
               optNumber(object, "scaleY", path, pose.scaleY) &&
               optNumber(object, "rotation", path, pose.rotation) &&
               optNumber(object, "opacity", path, pose.opacity);
    }

    bool readPart(const Value& v, const std::string& path) {
        if (!v.IsObject()) {
            return fail(path, "must be an object");
        }
        AnimationPart part;
        const Value* name = member(v, "name");
        if (!name || !name->IsString() || name->GetStringLength() == 0) {
            return fail(path + ".name", "must be a non-empty string");
        }
        part.name = name->GetString();
        // Names must be unique because tracks refer to parts by name alone.
        if (_partIndex.count(part.name)) {
            return fail(path + ".name", "\"" + part.name + "\" is used by another part");
        }
        if (const Value* z = member(v, "z")) {
            if (!z->IsInt()) {
                return fail(path + ".z", "must be an integer");
            }
            part.z = z->GetInt();
        }
        if (!optString(v, "frame", path + ".frame", part.frame) || !readPose(v, path, part.pose)) {
            return false;
        }
        // Taken before the push, so the size is the new part's position. Animation builds its
        // sprites in the same order and matches tracks to them by this number.
        _partIndex[part.name] = static_cast<int>(_out.parts.size());
        _out.parts.push_back(std::move(part));
        return true;
    }

    bool readMovement(const Value& v, int position, const std::string& path) {
        if (!v.IsObject()) {
            return fail(path, "must be an object");
        }
        AnimationMovement movement;
        // The position in the file serves as index unless one is given. Both share one number
        // space: if the first movement states index 1, a second one without an index also gets 1
        // and is refused below.
        movement.index = position;
        if (const Value* index = member(v, "index")) {
            if (!index->IsInt() || index->GetInt() < 0) {
                return fail(path + ".index", "must be an integer >= 0");
            }
            movement.index = index->GetInt();
        }
        for (const AnimationMovement& other : _out.movements) {
            if (other.index == movement.index) {
                return fail(path + ".index", std::to_string(movement.index) + " is used by another movement");
            }
        }
        if (!optString(v, "name", path + ".name", movement.name)) {
            return false;
        }
        if (movement.name.empty()) {
            movement.name = std::to_string(movement.index);
        }
        if (const Value* loop = member(v, "loop")) {
            if (!loop->IsBool()) {
                return fail(path + ".loop", "must be true or false");
            }
            movement.loop = loop->GetBool();
        }
        // Tracks are optional; a part without one shows its rest pose throughout the movement.
        const Value* tracks = member(v, "tracks");
        if (tracks && !tracks->IsArray()) {
            return fail(path + ".tracks", "must be an array");
        }
        float lastKey = 0;
        if (tracks) {
            for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
                AnimationTrack track;
                if (!readTrack((*tracks)[i], movement, path + ".tracks[" + std::to_string(i) + "]", track)) {
                    return false;
                }
                // readTrack accepts no empty key list and no falling times, so back() exists and
                // is the track's latest key.
                lastKey = std::max(lastKey, track.keys.back().t);
                movement.tracks.push_back(std::move(track));
            }
        }
        // Without a duration the movement lasts until its last key.
        movement.duration = lastKey;
        if (!optNumber(v, "duration", path, movement.duration)) {
            return false;
        }
        // A stated duration may differ from the last key's time: a longer one holds the final
        // keys, a shorter one cuts them off. The negated test also turns down NaN.
        if (!(movement.duration >= 0)) {
            return fail(path + ".duration", "must be >= 0");
        }
        _out.movements.push_back(std::move(movement));
        return true;
    }

    bool readTrack(const Value& v, const AnimationMovement& movement, const std::string& path,
                   AnimationTrack& track) {
        if (!v.IsObject()) {
            return fail(path, "must be an object");
        }
        const Value* partName = member(v, "part");
        if (!partName || !partName->IsString()) {
            return fail(path + ".part", "must be a part's name");
        }
        auto part = _partIndex.find(partName->GetString());
        if (part == _partIndex.end()) {
            return fail(path + ".part", std::string("no part is named \"") + partName->GetString() + "\"");
        }
        // One track per part in a movement, since Animation::applyPose uses the first match and
        // would ignore a second.
        for (const AnimationTrack& other : movement.tracks) {
            if (other.part == part->second) {
                return fail(path + ".part", "\"" + part->first + "\" already has a track in this movement");
            }
        }
        track.part = part->second;
        const Value* keys = member(v, "keys");
        if (!keys || !keys->IsArray() || keys->Empty()) {
            return fail(path + ".keys", "must be a non-empty array");
        }
        const AnimationPart& rest = _out.parts[static_cast<std::size_t>(track.part)];
        // Each key starts as a copy of the one before, the first as a copy of the rest pose, so a
        // key lists only what changes. With rest x 10 and y 0, keys {t 0, y 5} and {t 1, x 20}
        // become (10, 5) and (20, 5).
        AnimationKey previous;
        previous.frame = rest.frame;
        previous.pose = rest.pose;
        for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
            std::string keyPath = path + ".keys[" + std::to_string(i) + "]";
            const Value& k = (*keys)[i];
            if (!k.IsObject()) {
                return fail(keyPath, "must be an object");
            }
            const Value* t = member(k, "t");
            if (!t || !t->IsNumber()) {
                return fail(keyPath + ".t", "must be a number");
            }
            AnimationKey key = previous;
            key.t = static_cast<float>(t->GetDouble());
            // Equal times are allowed and make a sudden jump; falling ones would break the binary
            // searches over keys.
            if (key.t < 0 || (i > 0 && key.t < previous.t)) {
                return fail(keyPath + ".t", "must be >= 0 and not below the previous key's");
            }
            if (!optString(k, "frame", keyPath + ".frame", key.frame) || !readPose(k, keyPath, key.pose)) {
                return false;
            }
            track.keys.push_back(key);
            previous = key;
        }
        return true;
    }

    AnimationData& _out;
    // Part name to position in _out.parts, filled by readPart.
    std::map<std::string, int> _partIndex;
    std::string _error;
};

// "anim/hero.walk.json" gives "hero.walk"; a name whose only dot comes first, such as ".json", is
// kept whole. Only a forward slash separates directories.
std::string fileStem(const std::string& file) {
    std::size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

} // namespace

bool AnimationData::parse(const std::string& file, const std::string& text, AnimationData& out,
                          std::string& error) {
    // Starts from a blank result, so nothing from an earlier use of out mixes with the new
    // description.
    out = AnimationData();
    out.file = file;
    rapidjson::Document document;
    std::string problem;
    if (!JsonParser::parse(text, document, problem)) {
        error = file + ": " + problem;
        return false;
    }
    DescriptionReader reader(out);
    if (!reader.read(document)) {
        error = file + ": " + reader.error();
        out = AnimationData();
        return false;
    }
    if (out.name.empty()) {
        out.name = fileStem(file);
    }
    return true;
}

// An unreadable file leaves out as it was, whereas a failure inside parse has already reset it.
bool AnimationData::load(const std::string& file, AnimationData& out, std::string& error) {
    std::string text;
    if (!FileUtils::getInstance().getContents(file, text)) {
        error = file + ": missing or unreadable";
        return false;
    }
    return parse(file, text, out, error);
}

} // namespace engine
