/*
 * Holds the control tables for the main window and the cleanup dialog as constexpr arrays, filled
 * with designated initializers. MainForm and CleanupForm hand them out as spans. FindControl
 * searches either table by name. Table order is creation order, and each group's children come
 * right after the group. The group rectangles are named constants, so the progress bars and the
 * status group can line up with their edges.
 */
#include "ui/window/FormTable.h"

namespace packwell::window {
namespace {

// Shared font styles; with PointsToPixels, 12 pt gives (12·192+72)/144 = 16 px and 8 pt gives
// 1608/144 = 11 px.
constexpr FontStyle kTahoma8{FontFace::Tahoma, 8, false};
constexpr FontStyle kTahoma8Bold{FontFace::Tahoma, 8, true};
constexpr FontStyle kComic8Bold{FontFace::ComicSans, 8, true};
constexpr FontStyle kComic10{FontFace::ComicSans, 10, false};
constexpr FontStyle kComic12{FontFace::ComicSans, 12, false};
constexpr FontStyle kComic12Bold{FontFace::ComicSans, 12, true};

using K = ControlKind;

// The main window's groups, in the client area; the layouts follow from their edges.
constexpr WindowRect kFolderGroup{8, 0, 385, 97};
// Top 97 is the folder group's top 0 plus its height 97, so the actions group sits directly
// beneath it.
constexpr WindowRect kActionsGroup{8, 97, 385, 161};
// Left 400 leaves a 7 px gap after the folder group's right edge (8+385 = 393). Height 258 equals
// 97+161, so it spans both stacked groups. Its right edge 817 matches the last progress bar's
// (662+155).
constexpr WindowRect kStatusGroup{400, 0, 417, 258};

// Every field named, so a line reads as the definition does.
constexpr FormControl kMain[] = {
    {.name = "sTitleItem0", .kind = K::TitleItem, .parent = "sTitleBar1", .place = {0, 0, 49, 21},
     .caption = "Setups+", .hint = "Загрузка и запуск\r\nдополнительных настроек", .visible = false, .helpCursor = true},
    {.name = "sTitleItem1", .kind = K::TitleItem, .parent = "sTitleBar1", .place = {0, 0, 70, 21},
     .caption = "Forge Install"},

    {.name = "sGroupBox2", .kind = K::Group, .place = kFolderGroup, .caption = "Путь к папке с игрой",
     .font = kComic8Bold, .text = kCaptionText},
    {.name = "sEdit1", .kind = K::PathField, .parent = "sGroupBox2", .place = {8, 19, 289, 24},
     .hint = "Двойной клик чтобы скопировать в буфер обмена", .font = kComic8Bold, .text = kCaptionText},
    {.name = "sButtonOpenFolder", .kind = K::Button, .parent = "sGroupBox2", .place = {296, 19, 81, 21},
     .caption = "Открыть", .font = kComic12},
    // Drawn over the path field's lower edge: kept below it and the buttons so their frames stay whole.
    {.name = "sLabel1", .kind = K::Label, .parent = "sGroupBox2", .place = {8, 36, 369, 33},
     .caption = "Неправильный путь к папке с игрой!", .font = kComic12, .text = kLabelText,
     .stacking = Stacking::Bottom},
    {.name = "sButtonSetFolder", .kind = K::Button, .parent = "sGroupBox2", .place = {8, 68, 369, 21},
     .caption = "Указать", .font = kComic12},
    // Over the folder button it narrows.
    {.name = "sButtonCopyTL", .kind = K::Button, .parent = "sGroupBox2", .place = {344, 68, 33, 21},
     .caption = "TL", .hint = "Указать путь как в TLauncher Legacy", .font = kComic12, .visible = false,
     .stacking = Stacking::Top},

    {.name = "sGroupBox3", .kind = K::Group, .place = kActionsGroup, .caption = "Действия", .font = kComic8Bold,
     .visible = false, .enabled = false},
    {.name = "sButtonCheck", .kind = K::Button, .parent = "sGroupBox3", .place = {8, 16, 369, 41},
     .caption = "Проверить совместимость", .font = kComic12},
    {.name = "sButtonDownload", .kind = K::Button, .parent = "sGroupBox3", .place = {8, 64, 306, 41},
     .caption = "Запуск синхронизации", .font = kComic12, .enabled = false},
    {.name = "sCheckBox1", .kind = K::CheckBox, .parent = "sGroupBox3", .place = {317, 64, 58, 17},
     .caption = "Турбо",
     .hint = "Активирует 5-ти поточную загрузку,\r\nкоторая позволяет скачивать\r\nодновременно сразу 5 файлов.",
     .checked = true, .helpCursor = true},
    {.name = "sCheckBox2", .kind = K::CheckBox, .parent = "sGroupBox3", .place = {317, 88, 68, 17},
     .caption = "Setups",
     .hint = "Если стоит галочка, то по окончании\r\nзагрузок будет загружен и запущен\r\n"
             "файл с дополнительными настройками.",
     .font = kComic8Bold, .checked = true, .helpCursor = true},
    {.name = "sButtonExit", .kind = K::Button, .parent = "sGroupBox3", .place = {8, 112, 369, 41},
     .caption = "Выход", .font = kComic12},

    {.name = "sGroupBox1", .kind = K::Group, .place = kStatusGroup, .caption = "Статус", .font = kComic8Bold,
     .visible = false, .captionLeft = true},
    {.name = "sMemo1", .kind = K::Log, .parent = "sGroupBox1", .place = {8, 16, 401, 234},
     .hint = "Двойной клик чтобы открыть \"Статус.txt\"", .font = kTahoma8Bold, .text = kCaptionText},

    // Across the client area under the groups; bar 1 alone spans it in a sequential run.
    {.name = kBarNames[0], .kind = K::ProgressBar, .place = {8, 264, 155, 17}, .visible = false},
    {.name = kBarNames[1], .kind = K::ProgressBar, .place = {171, 264, 155, 17}, .visible = false},
    {.name = kBarNames[2], .kind = K::ProgressBar, .place = {334, 264, 156, 17}, .visible = false},
    {.name = kBarNames[3], .kind = K::ProgressBar, .place = {498, 264, 156, 17}, .visible = false},
    {.name = kBarNames[4], .kind = K::ProgressBar, .place = {662, 264, 155, 17}, .visible = false},

    // Beyond every layout's right edge: it holds the focus nobody should see.
    {.name = "Button1", .kind = K::FocusHolder, .place = {864, 56, 27, 25}, .caption = "B"},
};

// The list's colours are the definition's in both skins (3682598 and 16772838 as stored).
constexpr Rgb kCheckListBackground = 0x263138;

// The cleanup dialog's controls: one group at 8,8 with its children 8 px in from each side
// (521−2·8 = 505 wide). The check list has fixed text and background colours in either skin.
constexpr FormControl kCleanup[] = {
    {.name = "sGroupBox1", .kind = K::Group, .place = {8, 8, 521, 225}},
    {.name = "sLabel1", .kind = K::Label, .parent = "sGroupBox1", .place = {0, 8, 505, 41},
     .caption = "Файлы из следующего списка можно удалить.\r\nСнимите галочки около файлов, которые хотите оставить.",
     .font = kComic10},
    {.name = "sCheckListBoxDel", .kind = K::CheckList, .parent = "sGroupBox1", .place = {8, 48, 505, 137},
     .font = kTahoma8, .text = kCaptionText, .background = kCheckListBackground},
    {.name = "sButtonDel", .kind = K::Button, .parent = "sGroupBox1", .place = {8, 192, 505, 25},
     .caption = "Удалить", .font = kComic12Bold},
};

}  // namespace

// The static array converts to a span over storage that lives for the whole program, so callers
// may keep the span and the pointers FindControl returns.
Form MainForm() { return kMain; }
Form CleanupForm() { return kCleanup; }

// A linear scan in table order that returns the first match. Names such as sGroupBox1 and sLabel1
// occur in both tables, so the right form must be passed.
const FormControl* FindControl(Form form, std::string_view name) {
    for (const FormControl& control : form)
        if (control.name == name) return &control;
    // Returned for a name missing from this form; callers that dereference the result must only
    // ask for names the table holds.
    return nullptr;
}

}  // namespace packwell::window
