#pragma once

// Work that building a level's screen does, done ahead while the player looks at the level's
// dialog, so that the frame that builds the level does less of it: the level file read, the
// animation files the level registers, the texts of its panel measured in their fonts and the sizes
// of its pictures read. What is built afterwards is the same either way; the life the level costs is still
// taken on that frame.
class LevelAhead {
public:
    // For level (counted from 0); a level the file lacks is left for the building to report.
    static void prepare(int level);
};
