/*
 * Builds the cleanup dialog's tick list from a plain owner-drawn Win32 list box. Each line's text
 * is an item's name, and its item data is 1 when the item is ticked and 0 when it is not. Two
 * subclasses share one id. The one on the list turns clicks and Space into flips of the item data.
 * The one on the parent draws each line, answers the list's colour request, and owns the ListLook
 * it is given, freeing it and its brush when the parent is destroyed. SetCheckListItems and
 * CheckListItems convert CleanupItem vectors to and from those lines through UTF-16.
 */
#include "ui/win32/CheckList.h"

#include <commctrl.h>

#include "platform/win32/WideText.h"

namespace packwell::win32 {

namespace {

constexpr COLORREF kTick = RGB(0x3d, 0xdc, 0x97);
constexpr UINT_PTR kSubclassId = 0x636c;  // one subclass on the list and one on its parent

// What the parent draws the list with; it lives as long as the parent's subclass.
struct ListLook {
    HWND list;
    CheckListColours colours;
    HBRUSH background;  // the list's empty part is erased with it
};

// Any nonzero item data counts as ticked; this file only ever writes 0 or 1.
bool Ticked(HWND list, int index) { return SendMessageW(list, LB_GETITEMDATA, index, 0) != 0; }

void Flip(HWND list, int index) {
    // An index outside the list does nothing, for example -1 from LB_GETCARETINDEX on an empty
    // list.
    if (index < 0 || index >= static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))) return;
    SendMessageW(list, LB_SETITEMDATA, index, Ticked(list, index) ? 0 : 1);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    // Only that line is repainted, and it is not erased first, because DrawItem fills its whole
    // rectangle itself.
    InvalidateRect(list, &item, FALSE);
}

void DrawItem(const DRAWITEMSTRUCT& item, const ListLook& look) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    // The fill comes before the index check, so a list with no lines (itemID -1) still gets its
    // background painted.
    FillRect(dc, &r, look.background);
    if (item.itemID == static_cast<UINT>(-1)) return;

    const int side = (r.bottom - r.top) - 4;
    RECT box{r.left + 3, r.top + 2, r.left + 3 + side, r.top + 2 + side};
    HPEN frame = CreatePen(PS_SOLID, 1, look.colours.text);
    HGDIOBJ oldPen = SelectObject(dc, frame);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, box.left, box.top, box.right, box.bottom, 3, 3);
    if (item.itemData) {
        // A tick of two strokes, as bold as the box allows.
        HPEN tick = CreatePen(PS_SOLID, side >= 14 ? 3 : 2, kTick);
        SelectObject(dc, tick);
        // The points are fractions of the side. With side 14 they land at offsets (3,7), (5,10)
        // and (11,3) from the box's corner, because integer division drops the fractions.
        const POINT points[] = {{box.left + side * 22 / 100, box.top + side * 52 / 100},
                                {box.left + side * 42 / 100, box.top + side * 74 / 100},
                                {box.left + side * 80 / 100, box.top + side * 28 / 100}};
        Polyline(dc, points, 3);
        // The frame pen goes back into the DC before the tick pen is deleted, since a pen must not
        // be deleted while it is selected.
        SelectObject(dc, frame);
        DeleteObject(tick);
    }
    // The DC's original brush and pen are restored before the frame pen is deleted, so the DC is
    // left as it was received.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(frame);

    // The buffer has one extra slot for LB_GETTEXT's terminator and is then cut to the length the
    // call reports.
    std::wstring text(static_cast<std::size_t>(SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()))));
    RECT textPlace{box.right + 4, r.top, r.right, r.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.colours.text);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textPlace,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The focus rectangle is drawn only while the list itself has the keyboard focus, not merely
    // when the line is the focused one.
    if ((item.itemState & ODS_FOCUS) && GetFocus() == item.hwndItem) DrawFocusRect(dc, &r);
}

LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The low word is the nearest line; the high word is nonzero when the point lies below
            // the last line.
            const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
            if (!HIWORD(hit)) Flip(list, LOWORD(hit));  // a press below the last line flips nothing
            // Returning without DefSubclassProc skips the list box's own click handling, so focus
            // and the caret are set here by hand. The caret goes to the nearest line, so a later
            // Space flips the line that was pressed.
            SetFocus(list);
            SendMessageW(list, LB_SETCARETINDEX, LOWORD(hit), FALSE);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                Flip(list, static_cast<int>(SendMessageW(list, LB_GETCARETINDEX, 0, 0)));
                return 0;
            }
            break;
        // WM_NCDESTROY is the last message a window gets, so the subclass is removed just before
        // the list is gone.
        case WM_NCDESTROY: RemoveWindowSubclass(list, &ListProcedure, kSubclassId); break;
        default: break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// The list's parent draws its items for it: the list asks it for every line.
LRESULT CALLBACK ParentProcedure(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // data is the ListLook that CreateCheckList attached to this subclass.
    auto* look = reinterpret_cast<ListLook*>(data);
    const HWND ours = look->list;
    switch (message) {
        case WM_MEASUREITEM: {
            auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure.CtlType != ODT_LISTBOX) break;
            return TRUE;  // the height is set once the list exists
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Items of other owner-drawn controls on the same parent fall through to the parent's
            // own handling.
            if (item.hwndItem != ours) break;
            DrawItem(item, *look);
            return TRUE;
        }
        case WM_CTLCOLORLISTBOX:
            if (reinterpret_cast<HWND>(lParam) != ours) break;
            // The DC's background colour and the returned brush make the list erase its empty area
            // in the form's colour.
            SetBkColor(reinterpret_cast<HDC>(wParam), look->colours.background);
            return reinterpret_cast<LRESULT>(look->background);
        case WM_NCDESTROY:
            RemoveWindowSubclass(parent, &ParentProcedure, kSubclassId);
            // The subclass owns the brush and the ListLook, so they are freed here and nowhere
            // else.
            DeleteObject(look->background);
            delete look;
            break;
        default: break;
    }
    return DefSubclassProc(parent, message, wParam, lParam);
}

}  // namespace

HWND CreateCheckList(HWND parent, RECT place, HFONT font, int itemHeight, CheckListColours colours) {
    HWND list = CreateWindowExW(0, L"LISTBOX", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_BORDER | LBS_OWNERDRAWFIXED |
                                    LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                                place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!list) return nullptr;
    // The ListLook is allocated only after the list exists, so a failed creation allocates nothing
    // and installs no subclass.
    auto* look = new ListLook{list, colours, CreateSolidBrush(colours.background)};
    SetWindowSubclass(parent, &ParentProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(look));
    SetWindowSubclass(list, &ListProcedure, kSubclassId, 0);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // For an LBS_OWNERDRAWFIXED list, index 0 sets one height that every line uses.
    SendMessageW(list, LB_SETITEMHEIGHT, 0, itemHeight);
    return list;
}

void SetCheckListItems(HWND list, const std::vector<CleanupItem>& items) {
    // Drawing is switched off during the refill so the list is not repainted once per line; the
    // InvalidateRect below then repaints it once.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const CleanupItem& item : items) {
        const std::wstring name = platform::Widen(item.name);
        // Without LBS_SORT, LB_ADDSTRING appends, so lines keep the vector's order and the
        // returned index is the new line's.
        const auto index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(list, LB_SETITEMDATA, index, item.ticked ? 1 : 0);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

std::vector<CleanupItem> CheckListItems(HWND list) {
    std::vector<CleanupItem> items;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring name(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        name.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name.data()))));
        // Each name returns as UTF-8 through Narrow, with its tick read from the item data.
        items.push_back({platform::Narrow(name), Ticked(list, i)});
    }
    return items;
}

}  // namespace packwell::win32
