#pragma once
// The cleanup dialog's list: one line per file with a tick box, in the colours it is given
// (the form fixes them: the same in both skins). A click on a line or Space on the current one flips its tick.
#include <windows.h>

#include <vector>

#include "core/cleanup/Cleanup.h"

namespace packwell::win32 {

struct CheckListColours {
    COLORREF background;
    COLORREF text;  // the names and the boxes' frames
};

// `place` in the parent's pixels; `itemHeight` in pixels.
HWND CreateCheckList(HWND parent, RECT place, HFONT font, int itemHeight, CheckListColours colours);
void SetCheckListItems(HWND list, const std::vector<CleanupItem>& items);
std::vector<CleanupItem> CheckListItems(HWND list);

}  // namespace packwell::win32
