#pragma once

// The screens' side of SceneFlow: the table of the main scenes, the end screens, the offers and the
// purchases that the rooms below ask for, installed with the level's rules (LevelRules) once as the
// program starts, before main() (the build links this room whole, so the installer is always there).
class ScreenFlow {
public:
    // Fills in SceneFlow's table with this room's scenes and screens and installs the level's rules;
    // also done at start-up.
    static void install();
};
