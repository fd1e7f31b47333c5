#include "engine/core/View.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Director.h"

namespace engine {

View* View::createHeadless(const std::string& title) {
    auto* view = new View();
    view->_title = title;
    view->autorelease();
    return view;
}

bool View::waitEvents(double seconds) {
    // Nothing can wake a view with no events: sleep at most a second at a time.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::clamp(seconds, 0.0, 1.0)));
    return true;
}

void View::setFrameSize(float width, float height) {
    Director::getInstance()->setFrameSize(width, height);
}

bool View::saveScreenshot(const std::string&) {
    return false;
}

} // namespace engine
