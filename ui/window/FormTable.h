#pragma once
// What the main window and the cleanup dialog are made of: each control's kind, parent, place
// at 96 dots per inch, caption, hint, font, colours and state at creation, once for both
// toolkits. The Qt and the Win32 window walk these tables in order (the order is the stacking
// and the focus order) and make a native control of each kind; they route events by name.
#include <optional>
#include <span>
#include <string_view>

#include "ui/window/CleanupGeometry.h"
#include "ui/window/SkinPalette.h"

namespace packwell::window {

enum class ControlKind {
    Group,        // a frame with a caption in its top edge; a drag area
    PathField,    // the read-only, one-line path field with the arrow cursor
    Label,        // text centred in its place
    Button,       // a push button in the skin
    CheckBox,     // a check box in the skin
    Log,          // the read-only status log with both scroll bars
    ProgressBar,  // 0..100, no text
    CheckList,    // a list of check boxes
    FocusHolder,  // a plain button that only takes the focus
    TitleItem,    // a button on the title bar; its place gives only its width and height
};

enum class FontFace { Tahoma, ComicSans };

// Font sizes are points at 96 dots per inch: 12 pt is 16 px, 10 pt 13 px, 8 pt 11 px (rounded
// to the nearest pixel).
constexpr int PointsToPixels(int points) { return (points * 96 * 2 + 72) / (72 * 2); }

struct FontStyle {
    FontFace face = FontFace::Tahoma;
    int points = 8;  // at 96 dots per inch
    bool bold = false;
    bool operator==(const FontStyle&) const = default;
};

// Where the z-order departs from the order of creation.
enum class Stacking { AsCreated, Bottom, Top };

struct FormControl {
    std::string_view name{};
    ControlKind kind{};
    std::string_view parent{};  // a control of the same table; empty: the client area
    WindowRect place{};         // in the parent's coordinates
    std::string_view caption{};  // UTF-8, lines broken with CR LF
    std::string_view hint{};     // likewise; empty: none
    std::optional<FontStyle> font{};  // none: the window's own
    std::optional<Rgb> text{};        // fixed; none: the skin's caption colour
    std::optional<Rgb> background{};  // fixed; none: the skin's
    bool visible = true;
    bool enabled = true;
    bool checked = false;      // check boxes
    bool helpCursor = false;   // the "what's this" arrow over it
    bool captionLeft = false;  // a group's caption at the top left instead of the top right
    Stacking stacking = Stacking::AsCreated;
};

using Form = std::span<const FormControl>;

// The main window's controls under the title bar and on it, in the order of creation.
Form MainForm();
// The cleanup dialog's controls, likewise.
Form CleanupForm();

// The control of `form` called `name`; null when there is none.
const FormControl* FindControl(Form form, std::string_view name);

// A check list's line height at 96 dots per inch.
inline constexpr int kCheckListItemHeight = 16;

// The five progress bars' names, bar 1 first.
inline constexpr std::string_view kBarNames[] = {"sProgressBar1", "sProgressBar2", "sProgressBar3",
                                                 "sProgressBar4", "sProgressBar5"};

// Bar `number` (1 to 5) of the five, bar 1 first; null for another number.
template <class Bar>
Bar* NumberedBar(Bar* const (&bars)[5], int number) {
    return number >= 1 && number <= 5 ? bars[number - 1] : nullptr;
}

}  // namespace packwell::window
