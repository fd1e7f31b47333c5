/*
 * Builds a widget tree from a JSON layout file, and can also scan such a file for its texts and
 * pictures without building anything. load checks the file's kind, finds the root object and hands
 * it to build, which creates each widget, applies the common fields and recurses into the
 * children. measureTexts and picturesOf start from quietRoot and walk the same children through
 * forEachChildObject. That walk has the same depth limit as build, so both reach the same widgets.
 * Loading reports problems with the widget's path in the file, while the scans stay silent.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/JsonFieldReader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A widget's "text": one longer than a text may be is cut (at a character's start), with one message
// naming the file and the widget, rather than left for the renderer to choke on.
std::string widgetText(const JsonFieldReader& reader, const rapidjson::Value& json, const std::string& path) {
    std::string text = reader.string(json, "text", path, "");
    if (text.size() > TextRasterizer::MAX_TEXT_BYTES) {
        std::size_t end = TextRasterizer::MAX_TEXT_BYTES;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until
        // text[end] starts one. If a two-byte character has its first byte just before the limit,
        // end drops by one and the whole character goes. The index is valid at the start because
        // the text is longer than the limit.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        reader.report(path + ".text", "it has " + std::to_string(text.size()) + " bytes, more than the " +
                                          std::to_string(TextRasterizer::MAX_TEXT_BYTES) +
                                          " a text may have; cut to " + std::to_string(end));
        text.resize(end);
    }
    return text;
}

// Deeper trees are refused: no real layout comes near, and it bounds the recursion.
constexpr int MAX_DEPTH = 64;

// A new type needs a name in readType and a case in createContent; measureWidgetTexts also tests
// for the types that carry text.
enum class WidgetType { Panel, Button, ImageView, Text, LoadingBar };

// Never fails: a missing or unknown type becomes a Panel, so the children beneath it are still
// loaded.
WidgetType readType(const JsonFieldReader& reader, const rapidjson::Value& json, const std::string& path) {
    const std::string type = reader.string(json, "type", path, "");
    if (type == "Panel") {
        return WidgetType::Panel;
    }
    if (type == "Button") {
        return WidgetType::Button;
    }
    if (type == "ImageView") {
        return WidgetType::ImageView;
    }
    if (type == "Text") {
        return WidgetType::Text;
    }
    if (type == "LoadingBar") {
        return WidgetType::LoadingBar;
    }
    reader.report(path + ".type", type.empty() ? "missing; loaded as a Panel"
                                               : "unknown widget type \"" + type + "\"; loaded as a Panel");
    return WidgetType::Panel;
}

Color3B rgb(const Color4B& color) {
    return Color3B{color.r, color.g, color.b};
}

TextAlign readAlign(const JsonFieldReader& reader, const rapidjson::Value& json, const std::string& path) {
    const std::string align = reader.string(json, "align", path, "center");
    if (align == "left") {
        return TextAlign::Left;
    }
    if (align == "right") {
        return TextAlign::Right;
    }
    if (align != "center") {
        reader.report(path + ".align", "expected left, center or right; using center");
    }
    return TextAlign::Center;
}

// The fields that belong to one kind of widget; they come first because they set its natural size.
Widget* createContent(const JsonFieldReader& reader, WidgetType type, const rapidjson::Value& json,
                      const std::string& path) {
    Color4B color;
    switch (type) {
    case WidgetType::Panel: {
        Layout* panel = Layout::create();
        // An empty name is harmless here, as the panel then has no image and keeps its size.
        panel->setBackgroundImage(reader.string(json, "image", path, ""));
        // On a panel, "color" is the background fill; build reads the same field as a tint for the
        // other types.
        if (reader.color(json, "color", path, color)) {
            panel->setBackgroundColor(color);
        }
        return panel;
    }
    case WidgetType::Button: {
        Button* button = Button::create();
        const std::string normal = reader.string(json, "image", path, "");
        button->loadTextures(normal, reader.string(json, "pressedImage", path, ""),
                             reader.string(json, "disabledImage", path, ""));
        // Size and colour are set before the text because the button creates its label only when
        // it gets a non-empty title, and takes both from its fields at that point.
        button->setTitleFontSize(reader.number(json, "fontSize", path, 24.0f));
        if (reader.color(json, "textColor", path, color)) {
            button->setTitleColor(rgb(color));
        }
        button->setTitleText(widgetText(reader, json, path));
        return button;
    }
    case WidgetType::ImageView: {
        ImageView* image = ImageView::create();
        const std::string file = reader.string(json, "image", path, "");
        // Without an image name the sprite stays as init left it, and no load is tried.
        if (!file.empty()) {
            image->loadTexture(file);
        }
        return image;
    }
    case WidgetType::Text: {
        Text* text = Text::create();
        text->setFontName(reader.string(json, "font", path, Label::DEFAULT_FONT));
        text->setFontSize(reader.number(json, "fontSize", path, 24.0f));
        if (reader.color(json, "textColor", path, color)) {
            text->setTextColor(rgb(color));
        }
        text->setTextHorizontalAlignment(readAlign(reader, json, path));
        const int outline = reader.integer(json, "outline", path, 0);
        // Zero and negative widths both mean no outline.
        if (outline > 0) {
            text->setOutline(outline, Color3B{60, 30, 10});
        }
        text->setString(widgetText(reader, json, path));
        return text;
    }
    case WidgetType::LoadingBar: {
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture(reader.string(json, "image", path, ""));
        bar->setPercent(reader.number(json, "percent", path, 100.0f));
        const std::string direction = reader.string(json, "direction", path, "left");
        if (direction == "right") {
            bar->setDirection(LoadingBar::Direction::Right);
        } else if (direction != "left") {
            // The bar keeps the direction it was created with; the message only names the bad
            // value's field.
            reader.report(path + ".direction", "expected left or right; using left");
        }
        return bar;
    }
    }
    // Each enumerator returns from its own case, so only a value outside the enum gets here.
    return nullptr;
}

// Turns one JSON object and everything below it into widgets. A bad field costs only its own
// default and a bad child only itself, so the rest of the tree still loads. path grows with each
// level, as in "root/children[2]/children[0]", and goes into every message.
Widget* build(const JsonFieldReader& reader, const rapidjson::Value& json, const std::string& path,
              int depth) {
    const WidgetType type = readType(reader, json, path);
    Widget* widget = createContent(reader, type, json, path);
    if (!widget) {
        return nullptr;
    }
    const bool panel = type == WidgetType::Panel;
    Color4B tint;
    if (!panel && reader.color(json, "color", path, tint)) {
        widget->setColor(rgb(tint));
    }
    widget->setTag(reader.integer(json, "tag", path, Node::INVALID_TAG));
    widget->setName(reader.string(json, "name", path, ""));

    // Read after createContent, when the image or text has already given the widget its size. One
    // given dimension keeps the other natural: a 100 by 40 picture with only "width": 200 becomes
    // 200 by 40.
    const Size natural = widget->getContentSize();
    const float width = reader.number(json, "width", path, natural.width);
    const float height = reader.number(json, "height", path, natural.height);
    // The size is set only if the file names one, because setting it marks the size as fixed on
    // panels, buttons and pictures, and they would stop following later images.
    if (json.HasMember("width") || json.HasMember("height")) {
        widget->setContentSize(Size(std::max(width, 0.0f), std::max(height, 0.0f)));
    }
    // A panel is placed by its bottom-left corner, as Layout::init does, and the other types by
    // their centre.
    const float defaultAnchor = panel ? 0.0f : 0.5f;
    widget->setAnchorPoint(Vec2(reader.number(json, "anchorX", path, defaultAnchor),
                                reader.number(json, "anchorY", path, defaultAnchor)));
    widget->setPosition(reader.number(json, "x", path, 0.0f), reader.number(json, "y", path, 0.0f));
    widget->setScale(reader.number(json, "scaleX", path, 1.0f), reader.number(json, "scaleY", path, 1.0f));
    widget->setRotation(reader.number(json, "rotation", path, 0.0f));
    widget->setVisible(reader.boolean(json, "visible", path, true));
    // Clamped before the cast, which would otherwise wrap: 300 would become 44 instead of 255.
    widget->setOpacity(
        static_cast<std::uint8_t>(std::clamp(reader.integer(json, "opacity", path, 255), 0, 255)));
    widget->setLocalZOrder(reader.integer(json, "z", path, 0));
    // The default is passed explicitly, so without the field a button takes touches and every
    // other type does not, whatever its init chose.
    widget->setTouchEnabled(reader.boolean(json, "touchable", path, type == WidgetType::Button));
    widget->setEnabled(reader.boolean(json, "enabled", path, true));
    widget->setBright(reader.boolean(json, "bright", path, true));

    const rapidjson::Value* children = reader.arrayField(json, "children", path);
    // An empty array returns here too, so at the depth limit only a widget that really loses
    // children is reported.
    if (!children || children->Empty()) {
        return widget;
    }
    // The root has depth 0, so a widget at depth 64 is still built but its children are not.
    if (depth >= MAX_DEPTH) {
        reader.report(path + ".children", "nested too deeply; children left out");
        return widget;
    }
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        // The index counts skipped entries as well, so the path matches the position in the file.
        const std::string childPath = path + "/children[" + std::to_string(i) + "]";
        const rapidjson::Value& childJson = (*children)[i];
        if (!childJson.IsObject()) {
            reader.report(childPath, "not a widget object; left out");
            continue;
        }
        if (Widget* child = build(reader, childJson, childPath, depth + 1)) {
            // The child has its z from its own build call by now, and addChild is given that same
            // value.
            widget->addChild(child, child->getLocalZOrder());
        }
    }
    return widget;
}

// Calls visit(child, depth + 1) for each object among json's children, while the depth allows.
template <typename Visit> void forEachChildObject(const rapidjson::Value& json, int depth, Visit visit) {
    const auto children = json.FindMember("children");
    // The depth test matches the one in build. json must be an object for FindMember; quietRoot
    // ensures that for the root and the IsObject test below for each child.
    if (depth >= MAX_DEPTH || children == json.MemberEnd() || !children->value.IsArray()) {
        return;
    }
    for (const rapidjson::Value& child : children->value.GetArray()) {
        if (child.IsObject()) {
            visit(child, depth + 1);
        }
    }
}

// Measures the text of a Text or Button widget in the style createContent gives it, and the digits
// once in each style; reads the fields without reporting them (load does).
void measureWidgetTexts(const rapidjson::Value& json, int depth, std::vector<TextStyle>& styles) {
    // Gives the fallback for an absent field and for one that isn't a string, as the reader would,
    // but without a message.
    const auto text = [&json](const char* field, const char* otherwise) {
        const auto found = json.FindMember(field);
        return found != json.MemberEnd() && found->value.IsString() ? std::string(found->value.GetString())
                                                                    : std::string(otherwise);
    };
    const std::string type = text("type", "");
    if (type == "Text" || type == "Button") {
        TextStyle style;
        // A button's title uses the default font whatever "font" says, because createContent
        // doesn't read that field for buttons.
        style.fontFile = type == "Text" ? text("font", Label::DEFAULT_FONT) : Label::DEFAULT_FONT;
        const auto fontSize = json.FindMember("fontSize");
        style.fontSize = fontSize != json.MemberEnd() && fontSize->value.IsNumber()
                             ? static_cast<float>(fontSize->value.GetDouble())
                             : 24.0f;
        const std::string shown = text("text", "");
        Size size;
        // A longer text is skipped, since load would show a shortened one. The measured size isn't
        // used here; the call is made for its effect in TextRasterizer alone.
        if (!shown.empty() && shown.size() <= TextRasterizer::MAX_TEXT_BYTES) {
            TextRasterizer::measure(shown, style, size);
        }
        // styles is shared by the whole walk, so ten Text widgets of one font and size measure the
        // digits once. A button's style isn't recorded.
        const bool known = std::any_of(styles.begin(), styles.end(), [&style](const TextStyle& seen) {
            return seen.fontFile == style.fontFile && seen.fontSize == style.fontSize;
        });
        if (!known && type == "Text") {
            styles.push_back(style);
            TextRasterizer::measure("0123456789", style, size);
        }
    }
    forEachChildObject(json, depth, [&styles](const rapidjson::Value& child, int childDepth) {
        measureWidgetTexts(child, childDepth, styles);
    });
}

// Adds a widget's pictures before those of its children, each name once and in the order first
// met. The widget's type isn't looked at, so an "image" field counts on any object in the tree.
void collectPictures(const rapidjson::Value& json, int depth, std::vector<std::string>& pictures) {
    for (const char* field : {"image", "pressedImage", "disabledImage"}) {
        const auto found = json.FindMember(field);
        if (found != json.MemberEnd() && found->value.IsString() && found->value.GetStringLength() > 0) {
            std::string picture = found->value.GetString();
            // A linear search keeps that order, at a cost that grows with the number of distinct
            // pictures.
            if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) {
                pictures.push_back(std::move(picture));
            }
        }
    }
    forEachChildObject(json, depth, [&pictures](const rapidjson::Value& child, int childDepth) {
        collectPictures(child, childDepth, pictures);
    });
}

// The root widget object of a layout file read without a word; null when there is none.
const rapidjson::Value* quietRoot(const std::string& file, rapidjson::Document& document) {
    std::string contents;
    std::string problem;
    // The order matters: parsing needs the contents, and FindMember below needs an object.
    if (!FileUtils::getInstance().getContents(file, contents) ||
        !JsonParser::parse(contents, document, problem) || !document.IsObject()) {
        return nullptr;
    }
    const auto root = document.FindMember("root");
    // Without a "root" member the document itself is taken as the widget. The returned pointer
    // refers into the caller's document, which must outlive its use.
    const rapidjson::Value& top = root != document.MemberEnd() ? root->value : document;
    return top.IsObject() ? &top : nullptr;
}

} // namespace

void LayoutReader::measureTexts(const std::string& file) {
    rapidjson::Document document;
    // A file that can't be read or parsed is passed over; load is the one to report it.
    if (const rapidjson::Value* root = quietRoot(file, document)) {
        std::vector<TextStyle> styles;
        measureWidgetTexts(*root, 0, styles);
    }
}

std::vector<std::string> LayoutReader::picturesOf(const std::string& file) {
    std::vector<std::string> pictures;
    rapidjson::Document document;
    // With no usable root the list comes back empty.
    if (const rapidjson::Value* root = quietRoot(file, document)) {
        collectPictures(*root, 0, pictures);
    }
    return pictures;
}

Widget* LayoutReader::load(const std::string& file) {
    rapidjson::Document document;
    if (!JsonFieldReader::parseFile(file, document)) {
        return nullptr;
    }
    const JsonFieldReader reader(file);
    // A file without "kind" counts as a layout; one that names another kind is refused before any
    // widget is made.
    const std::string kind = reader.string(document, "kind", "file", "layout");
    if (kind != "layout") {
        reader.report("file.kind", "is \"" + kind + "\", not a layout; not loaded");
        return nullptr;
    }
    // A bare widget object at the top level is accepted as the root too.
    const rapidjson::Value* root = nullptr;
    // "root" wins if both are present. An object with neither "root" nor "type" leaves root null
    // and is refused below.
    if (document.HasMember("root")) {
        root = &document["root"];
    } else if (document.HasMember("type")) {
        root = &document;
    }
    if (!root || !root->IsObject()) {
        reader.report("root", "missing or not a widget object; not loaded");
        return nullptr;
    }
    // The root has depth 0 and starts the paths used in messages. The document lives until build
    // returns, and the reader hands out strings as copies, so the widgets don't depend on it
    // afterwards.
    return build(reader, *root, "root", 0);
}

} // namespace engine
