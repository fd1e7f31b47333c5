/*
 * Turns a JSON scene file into a tree of plain nodes, with layouts, animations and sprites
 * attached as extra children. load checks the file's kind and root, then buildNode sets each
 * node's properties, attaches what buildComponent makes and recurses into the children. picturesOf
 * walks the same structure through collectPictures but builds nothing and reports nothing. Both
 * walks stop at the same depth. The two getters find a component again later by its type among a
 * node's direct children.
 */
#include "engine/ui/SceneReader.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/JsonFieldReader.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// Bounds the recursion of both walks. The root has depth 0, so a node at depth 64 is still built
// with its components, but its children are left out.
constexpr int MAX_DEPTH = 64;

// Makes the object for one entry of "components" without attaching it; buildNode does that. A null
// result means the component is left out and the rest of the node goes on loading.
Node* buildComponent(const JsonFieldReader& reader, const rapidjson::Value& json, const std::string& path) {
    const std::string type = reader.string(json, "type", path, "");
    if (type == "layout") {
        const std::string file = reader.string(json, "file", path, "");
        if (file.empty()) {
            reader.report(path + ".file", "missing; component left out");
            return nullptr;
        }
        // LayoutReader::load reports its own failures, so a null result is passed on without a
        // second message.
        return LayoutReader::load(file);
    }
    if (type == "animation") {
        const std::string name = reader.string(json, "name", path, "");
        const std::string description = reader.string(json, "description", path, "");
        if (name.empty() || description.empty()) {
            reader.report(path, "an animation needs a name and a description; component left out");
            return nullptr;
        }
        // A broken description is reported by the cache; the name then stays unknown and create
        // says so, so nothing more is said here.
        AnimationCache::getInstance().registerFiles(reader.string(json, "image", path, ""),
                                                    reader.string(json, "plist", path, ""), description);
        // Must follow registerFiles, because the animation is looked up by a name which that call
        // makes known.
        return Animation::create(name);
    }
    if (type == "sprite") {
        const std::string file = reader.string(json, "file", path, "");
        if (file.empty()) {
            reader.report(path + ".file", "missing; component left out");
            return nullptr;
        }
        return Sprite::create(file);
    }
    reader.report(path + ".type", "unknown component type \"" + type + "\"; left out");
    return nullptr;
}

// Builds one node and everything below it, depth first. Each field has a default, so an empty
// object gives a visible, opaque, unrotated node at 0, 0 with scale 1. The path grows with each
// level, for example "root/children[2]/components[0]", so that a message points to the exact place
// in the file.
Node* buildNode(const JsonFieldReader& reader, const rapidjson::Value& json, const std::string& path,
                int depth) {
    Node* node = Node::create();
    if (!node) {
        return nullptr;
    }
    node->setTag(reader.integer(json, "tag", path, Node::INVALID_TAG));
    node->setName(reader.string(json, "name", path, ""));
    node->setAnchorPoint(
        Vec2(reader.number(json, "anchorX", path, 0.0f), reader.number(json, "anchorY", path, 0.0f)));
    node->setPosition(reader.number(json, "x", path, 0.0f), reader.number(json, "y", path, 0.0f));
    node->setScale(reader.number(json, "scaleX", path, 1.0f), reader.number(json, "scaleY", path, 1.0f));
    node->setRotation(reader.number(json, "rotation", path, 0.0f));
    node->setVisible(reader.boolean(json, "visible", path, true));
    // Clamped while still an int, because the cast alone would wrap: 300 would become 44 and -1
    // would become 255.
    node->setOpacity(
        static_cast<std::uint8_t>(std::clamp(reader.integer(json, "opacity", path, 255), 0, 255)));
    node->setLocalZOrder(reader.integer(json, "z", path, 0));

    if (const rapidjson::Value* components = reader.arrayField(json, "components", path)) {
        for (rapidjson::SizeType i = 0; i < components->Size(); ++i) {
            const std::string componentPath = path + "/components[" + std::to_string(i) + "]";
            const rapidjson::Value& componentJson = (*components)[i];
            if (!componentJson.IsObject()) {
                reader.report(componentPath, "not a component object; left out");
                continue;
            }
            if (Node* component = buildComponent(reader, componentJson, componentPath)) {
                // Passes the component's own z order on, so that one set while it was built is
                // kept when it is attached.
                node->addChild(component, component->getLocalZOrder());
            }
        }
    }

    const rapidjson::Value* children = reader.arrayField(json, "children", path);
    // Tested before the depth limit, so a node at the limit with no children or an empty array is
    // complete and causes no message.
    if (!children || children->Empty()) {
        return node;
    }
    if (depth >= MAX_DEPTH) {
        reader.report(path + ".children", "nested too deeply; children left out");
        return node;
    }
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        const std::string childPath = path + "/children[" + std::to_string(i) + "]";
        const rapidjson::Value& childJson = (*children)[i];
        if (!childJson.IsObject()) {
            reader.report(childPath, "not a node object; left out");
            continue;
        }
        if (Node* child = buildNode(reader, childJson, childPath, depth + 1)) {
            // buildNode has already set the child's z from its "z" field; passing it here keeps
            // that value.
            node->addChild(child, child->getLocalZOrder());
        }
    }
    return node;
}

// Gathers picture names in the order buildNode would meet them: a node's components first, then
// its children. It looks fields up directly instead of through JsonFieldReader, so a missing or
// mistyped field just counts as empty text and load remains the one to report it. json must be an
// object, which both callers check.
void collectPictures(const rapidjson::Value& json, int depth, std::vector<std::string>& pictures) {
    const auto text = [&](const rapidjson::Value& object, const char* field) {
        const auto found = object.FindMember(field);
        return found != object.MemberEnd() && found->value.IsString() ? std::string(found->value.GetString())
                                                                      : std::string();
    };
    const auto components = json.FindMember("components");
    if (components != json.MemberEnd() && components->value.IsArray()) {
        for (const rapidjson::Value& component : components->value.GetArray()) {
            if (!component.IsObject()) {
                continue;
            }
            const std::string type = text(component, "type");
            // An animation names its picture in "image" and a sprite in "file". A layout's "file"
            // is another JSON file, not a picture, so it yields nothing here, as does an unknown
            // type.
            const std::string picture = type == "animation" ? text(component, "image")
                                        : type == "sprite"  ? text(component, "file")
                                                            : "";
            // A name already in the list keeps its first position, so a picture shared by several
            // components appears once.
            if (!picture.empty() && std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) {
                pictures.push_back(picture);
            }
        }
    }
    const auto children = json.FindMember("children");
    // Uses the same limit as buildNode, so pictures of nodes that load would leave out are not
    // listed.
    if (depth >= MAX_DEPTH || children == json.MemberEnd() || !children->value.IsArray()) {
        return;
    }
    for (const rapidjson::Value& child : children->value.GetArray()) {
        if (child.IsObject()) {
            collectPictures(child, depth + 1, pictures);
        }
    }
}

} // namespace

std::vector<std::string> SceneReader::picturesOf(const std::string& file) {
    std::vector<std::string> pictures;
    rapidjson::Document document;
    if (!JsonFieldReader::parseFile(file, document)) {
        return pictures;
    }
    const auto root = document.FindMember("root");
    if (root != document.MemberEnd() && root->value.IsObject()) {
        collectPictures(root->value, 0, pictures);
    }
    return pictures;
}

Node* SceneReader::load(const std::string& file) {
    rapidjson::Document document;
    if (!JsonFieldReader::parseFile(file, document)) {
        return nullptr;
    }
    const JsonFieldReader reader(file);
    // A file without "kind" counts as a scene; only one that names another kind is refused.
    const std::string kind = reader.string(document, "kind", "file", "scene");
    if (kind != "scene") {
        reader.report("file.kind", "is \"" + kind + "\", not a scene; not loaded");
        return nullptr;
    }
    const auto root = document.FindMember("root");
    if (root == document.MemberEnd() || !root->value.IsObject()) {
        reader.report("root", "missing or not a node object; not loaded");
        return nullptr;
    }
    return buildNode(reader, root->value, "root", 0);
}

// Looks at direct children only and returns the first that is a Widget or a class derived from it.
// Nodes from the "children" array are created as plain Node objects, so they are passed over, and
// a widget deeper down is not found through its ancestors.
Widget* SceneReader::getLayoutComponent(Node* node) {
    if (!node) {
        return nullptr;
    }
    for (Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            return widget;
        }
    }
    return nullptr;
}

// Works like getLayoutComponent but matches Animation, so a layout or a child node that comes
// earlier is skipped.
Animation* SceneReader::getAnimationComponent(Node* node) {
    if (!node) {
        return nullptr;
    }
    for (Node* child : node->getChildren()) {
        if (auto* animation = dynamic_cast<Animation*>(child)) {
            return animation;
        }
    }
    return nullptr;
}

} // namespace engine
