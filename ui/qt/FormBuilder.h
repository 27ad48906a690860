#pragma once
// A form of ui/window made of Qt widgets: one widget of each control's kind, named, placed,
// captioned and set as the form says. Events are the window's to connect.
#include <QWidget>
#include <map>
#include <stdexcept>
#include <string_view>

#include "ui/qt/ShownText.h"
#include "ui/window/FormTable.h"

namespace skin {
class TsTitleBar;
}

namespace packwell::ui {

using MadeControls = std::map<std::string_view, QWidget*>;

// Makes every control of `form` in order: those without a parent on `client`, title bar items
// on `titleBar` (which may be null when the form has none).
MadeControls BuildForm(window::Form form, QWidget* client, skin::TsTitleBar* titleBar);

// The control called `name` as the widget class its kind makes; throws when there is none.
template <class Widget>
Widget* Made(const MadeControls& made, std::string_view name) {
    auto* widget = qobject_cast<Widget*>(made.at(name));
    if (!widget) throw std::logic_error("the form's control is of another kind");
    return widget;
}

}  // namespace packwell::ui
