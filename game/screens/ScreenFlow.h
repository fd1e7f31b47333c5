#pragma once

// The screens' side of SceneFlow: the table of the main scenes, the end screens, the offers and the
// purchases that the rooms below ask for. It is installed once as the program starts, before main()
// (the build links this room whole, so the installer is always in the program).
class ScreenFlow {
public:
    // Fills in SceneFlow's table with this room's scenes and screens; also done at start-up.
    static void install();
};
