#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

// A progress bar: its image is cut to percent of its width, kept from the left edge (filling
// rightwards) or from the right edge. The content size is the image's unless set; the image is
// stretched to it before the cut.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 100.0f);
    bool init() override;

    // A missing image draws nothing and is reported once.
    void loadTexture(const std::string& file);
    const std::string& getFile() const { return _file; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    // The shown part in node space: the cut content rectangle.
    Rect getFilledRect() const;

    // Fixes the size; the image is stretched to it from now on.
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

protected:
    LoadingBar() = default;
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

private:
    std::string _file;
    float _percent = 100.0f;
    Direction _direction = Direction::Left;
    bool _customSize = false;
};

} // namespace engine
