/*
 * Turns the groups' edges into the window's outer sizes, and decides from the present window size
 * which animation target to request, if any. Each request returns nothing unless the window is in
 * the layout it starts from, so the per-second validation asks repeatedly without restarting
 * animations. BarsLayoutFor and FirstBarWidth serve the progress-bar switch.
 */
#include "ui/window/MainLayouts.h"

#include "ui/window/FormTable.h"

namespace packwell::window {
namespace {

// With the form's edges: folder right 393 gives compactWidth 406, status right 817 gives fullWidth
// 830.
constexpr int kAcross = 13;  // 8 px margin + 5
// Bottoms 97, 258 and 281 (264+17) give heights 133, 294 and 317.
constexpr int kDown = 36;    // 8 px margin + 28

}  // namespace

MainLayouts MainLayouts::From(const MainControlEdges& edges) {
    return {edges.folderGroupRight + kAcross, edges.folderGroupBottom + kDown, edges.actionsGroupBottom + kDown,
            edges.statusGroupRight + kAcross, edges.firstBarBottom + kDown};
}

std::optional<anim::Targets> ActionsLayoutRequest(Size window, const MainLayouts& layouts, Size screen,
                                                  bool returnFromCleanup) {
    if (window.height != layouts.compactHeight || returnFromCleanup) return std::nullopt;
    // Keeps the current width and centres by the target height; for example, a 1080 px screen
    // gives top 540−147 = 393.
    return anim::Targets{.Left = screen.width / 2 - window.width / 2,
                         .Top = screen.height / 2 - layouts.actionsHeight / 2,
                         .Width = anim::kKeep,
                         .Height = layouts.actionsHeight};
}

std::optional<anim::Targets> CompactLayoutRequest(Size window, const MainLayouts& layouts, int folderGroupBottom,
                                                  Size screen, bool returnFromCleanup) {
    if ((window.width == layouts.compactWidth && window.height == layouts.compactHeight) || returnFromCleanup)
        return std::nullopt;
    // Centring by the folder group's bottom (97) rather than compactHeight (133) puts the window
    // 18 px lower than true centre.
    return anim::Targets{.Left = screen.width / 2 - layouts.compactWidth / 2,
                         .Top = screen.height / 2 - folderGroupBottom / 2,
                         .Width = layouts.compactWidth,
                         .Height = layouts.compactHeight};
}

std::optional<anim::Targets> StatusPanelRequest(Size window, const MainLayouts& layouts, Size screen) {
    // Opens only from the actions height and only when not already at full width.
    if (window.width == layouts.fullWidth || window.height != layouts.actionsHeight) return std::nullopt;
    return anim::Targets{.Left = screen.width / 2 - layouts.fullWidth / 2,
                         .Top = screen.height / 2 - window.height / 2,
                         .Width = layouts.fullWidth,
                         .Height = anim::kKeep};
}

std::optional<BarsLayout> BarsLayoutFor(std::uint8_t script, const MainLayouts& layouts) {
    switch (script) {
    case 0: return BarsLayout{{}, false, layouts.actionsHeight};
    case 1: return BarsLayout{{true, false, false, false, false}, true, layouts.progressHeight};
    case 2: return BarsLayout{{true, true, true, true, true}, false, layouts.progressHeight};
    default: return std::nullopt;
    }
}

int FirstBarWidth(const BarsLayout& bars, int clientWidth) {
    const FormControl& first = *FindControl(MainForm(), kBarNames[0]);
    // Bar 1 keeps its left margin on both sides; for example, client width 825 gives 825−16 = 809.
    if (bars.firstBarAcross) return clientWidth - 2 * first.place.left;
    // Otherwise bar 1 takes bar 2's width from the form (155); both names are in kMain, so the
    // lookups find them.
    return FindControl(MainForm(), kBarNames[1])->place.width;
}

}  // namespace packwell::window
