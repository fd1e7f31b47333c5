#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

// A text label of the layouts (the game writes its numbers into them with "%d"). The content size
// follows the text unless set; with a set size the text is aligned left, centre or right inside it
// and centred vertically.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile = Label::DEFAULT_FONT,
                        float fontSize = 24.0f);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color3B& color);
    const Color3B& getTextColor() const;
    void setTextHorizontalAlignment(TextAlign align);
    TextAlign getTextHorizontalAlignment() const { return _align; }
    // An outline of width pixels; 0 turns it off.
    void setOutline(int width, const Color3B& color);
    Label* getLabel() const { return _label; }

    void setColor(const Color3B& color) override;
    // Fixes the box the text is aligned in.
    void setContentSize(const Size& size) override;

protected:
    Text() = default;
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

private:
    void relayout();

    Label* _label = nullptr;
    std::string _fontFile = Label::DEFAULT_FONT;
    TextAlign _align = TextAlign::Center;
    bool _customSize = false;
};

} // namespace engine
