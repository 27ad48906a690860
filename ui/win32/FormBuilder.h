#pragma once
// A form of ui/window made of native controls: one control of each kind, placed at the screen's
// dots per inch, captioned, with its hint, font, colours and state as the form says. The window
// tells which handler each control reports to.
#include <windows.h>

#include <functional>
#include <map>
#include <string_view>

#include "ui/win32/skin/SkinButton.h"
#include "ui/win32/skin/SkinTheme.h"
#include "ui/window/FormTable.h"

namespace packwell::win32 {

using MadeControls = std::map<std::string_view, HWND>;

// Where a form's controls report; an empty handler: the control reports nothing.
class FormRoutes {
public:
    virtual std::function<void()> Click(std::string_view name) = 0;                  // buttons
    virtual std::function<void(MouseButton)> Release(std::string_view name) = 0;     // check boxes, title items
    virtual std::function<void()> MouseMove(std::string_view name) = 0;              // groups
    virtual std::function<void()> Press() = 0;  // a press on a group or the client area: a drag
    // Each control once made, for what the window does to it beyond the form (its own messages).
    virtual void Made(const window::FormControl& control, HWND made) = 0;

protected:
    ~FormRoutes() = default;
};

// Makes every control of `form` in order: those without a parent in `client`, title bar items
// on `titleBar`; hints go to `toolTips` (none without it).
MadeControls BuildForm(window::Form form, HWND client, HWND titleBar, HWND toolTips, const SkinTheme& theme,
                       FormRoutes& routes);

}  // namespace packwell::win32
