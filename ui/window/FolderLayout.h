#pragma once
// What the game folder's state asks of the window's layout: the actions layout, the compact one
// or none, and the width of "Указать" beside "TL" or alone.
#include <optional>

#include "core/gamefolder/GameFolder.h"
#include "ui/window/MainLayouts.h"

namespace packwell::window {

inline constexpr int kSetFolderWidthWithCopyTL = 329;  // leaves room for "TL" at 344
inline constexpr int kSetFolderWidthAlone = 369;
inline constexpr const char* kCopyTLTask = "CopyTL";

enum class LayoutRequest { None, Actions, Compact };

// Valid: the actions layout only from the compact height. Otherwise: the compact layout
// unless already there. Never while the window returns from the cleanup dialog.
LayoutRequest FolderLayoutRequest(FolderState state, Size window, Size compact, bool returnFromCleanup);

// The width "Указать" should be animated to, or nothing when it already has it.
std::optional<int> FolderButtonWidthRequest(bool showCopyTL, int presentWidth);

}  // namespace packwell::window
