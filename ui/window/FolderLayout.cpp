/*
 * Turns the folder state and the present sizes into a layout request and a width for the folder
 * button, asking for nothing when the window already matches.
 */
#include "ui/window/FolderLayout.h"

namespace packwell::window {

LayoutRequest FolderLayoutRequest(FolderState state, Size window, Size compact, bool returnFromCleanup) {
    if (returnFromCleanup) return LayoutRequest::None;
    if (state == FolderState::Valid)
        return window.height == compact.height ? LayoutRequest::Actions : LayoutRequest::None;
    bool atCompact = window.width == compact.width && window.height == compact.height;
    return atCompact ? LayoutRequest::None : LayoutRequest::Compact;
}

std::optional<int> FolderButtonWidthRequest(bool showCopyTL, int presentWidth) {
    int wanted = showCopyTL ? kSetFolderWidthWithCopyTL : kSetFolderWidthAlone;
    // No width when it already matches, so no animation starts.
    if (presentWidth == wanted) return std::nullopt;
    return wanted;
}

}  // namespace packwell::window
