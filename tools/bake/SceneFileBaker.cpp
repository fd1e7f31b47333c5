/*
 * Writes the menu scene as a JSON tree: a root whose three children each have a tag, a position, a
 * z value and one component. The calls on the writer follow the nesting of the file, so every
 * begin needs its end in the right place. Tags come from LayoutTags, a header of the game, and
 * must stay unique among the children if the game is to tell them apart.
 */
#include "tools/bake/SceneFileBaker.h"

#include "game/ui/LayoutTags.h"
#include "tools/bake/ArtNames.h"
#include "tools/bake/JsonWriter.h"
#include "tools/bake/TextFile.h"

namespace bake {

bool bakeSceneFile(const std::string& root) {
    JsonWriter out;
    out.beginObject();
    out.key("kind");
    out.value("scene");
    out.key("version");
    out.value(1);
    out.key("root");
    out.beginObject();
    out.key("tag");
    out.value(0);
    out.key("x");
    out.value(0);
    out.key("y");
    out.value(0);
    out.key("children");
    out.beginArray();

    // The opening is drawn around the screen's centre and ends on the menu's scenery and title.
    out.beginObject();
    out.key("tag");
    out.value(LayoutTags::MenuScene::OPENING);
    out.key("x");
    out.value(270);
    out.key("y");
    out.value(480);
    out.key("z");
    // The z values set the layers whatever the order in the file: scenery 0, opening 1, menu 2.
    out.value(1);
    out.key("components");
    out.beginArray();
    out.beginObject();
    out.key("type");
    out.value("animation");
    out.key("name");
    out.value("kaichang");
    out.key("image");
    out.value("publish/kaichang0.png");
    out.key("plist");
    out.value("publish/kaichang0.plist");
    out.key("description");
    out.value("publish/kaichang.ExportJson");
    out.endObject();
    out.endArray();
    out.endObject();

    // The menu's title and buttons, over the scenery.
    out.beginObject();
    out.key("tag");
    out.value(LayoutTags::MenuScene::MENU);
    out.key("x");
    out.value(0);
    out.key("y");
    out.value(0);
    out.key("z");
    out.value(2);
    out.key("components");
    out.beginArray();
    out.beginObject();
    out.key("type");
    out.value("layout");
    out.key("file");
    out.value(LayoutTags::Menu::FILE);
    out.endObject();
    out.endArray();
    out.endObject();

    // The same scenery the opening ends on, so nothing jumps when the opening hides.
    out.beginObject();
    out.key("tag");
    out.value(LayoutTags::MenuScene::SCENERY);
    out.key("x");
    // Has to equal the opening's position, or the picture would shift when the opening hides.
    out.value(270);
    out.key("y");
    out.value(480);
    out.key("z");
    out.value(0);
    out.key("components");
    out.beginArray();
    out.beginObject();
    out.key("type");
    out.value("sprite");
    out.key("file");
    out.value(art::kMenuBackground.name);
    out.endObject();
    out.endArray();
    out.endObject();

    // Closes the children, the root and the document, in that order.
    out.endArray();
    out.endObject();
    out.endObject();
    // The text is complete in memory before the file is written, and the result of writing is the
    // only failure reported.
    return writeTextFile(root + "/" + LayoutTags::MenuScene::FILE, out.text());
}

} // namespace bake
