/*
 * Supplies a view that has no window.
 */
#include "engine/platform/View.h"

namespace engine {

// Already autoreleased, so callers must not delete it.
View* View::createHeadless(const std::string& title) {
    auto* view = new View();
    view->_title = title;
    view->autorelease();
    return view;
}

// Writes no file; WindowView overrides this.
bool View::saveScreenshot(const std::string&) {
    return false;
}

} // namespace engine
