#pragma once

#include <string>
#include <vector>

namespace engine {

class Widget;

// Builds a widget tree from a UI layout file (the layout JSON of docs/formats.md). The game finds
// the widgets by tag, usually among the root's direct children (Node::getChildByTag), deeper with
// Widget::seekWidgetByTag.
class LayoutReader {
public:
    // The root widget, autoreleased; null, with one message naming the file, when the file is
    // missing, is not JSON (the message gives the byte offset of the syntax error) or has no root
    // widget. A field of the wrong type is reported with the widget's path and the default is
    // used; a missing image leaves its widget empty and the rest loads.
    static Widget* load(const std::string& file);
    // Measures the texts of the layout file in their fonts, and the digits in each of those fonts,
    // building nothing: the fonts open and the glyphs and widths the text measuring keeps are
    // there when the layout is built later, or labels of numbers in its fonts. Read to do that
    // work ahead of the frame that builds the layout; a broken file is left for load to report.
    static void measureTexts(const std::string& file);
    // The pictures the layout file names (its widgets' images, pressed and disabled ones too), in
    // the order they appear, each once; none, silently, when the file cannot be read (load reports it).
    static std::vector<std::string> picturesOf(const std::string& file);
};

} // namespace engine
