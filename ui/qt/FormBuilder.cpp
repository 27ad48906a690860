/*
 * Turns the window's form table into Qt widgets. BuildForm walks the controls in table order, has
 * Make create the widget for each kind, then names it and applies its font, colours, geometry,
 * tooltip, cursor, enabled and visible state before recording it by name. A parent is looked up
 * among the widgets already made, so the table must list every parent before its children. A
 * second pass, once every widget exists, lowers or raises those the table marks for stacking.
 * Title bar items are made by the title bar itself and keep the size it gives them.
 */
#include "ui/qt/FormBuilder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include "ui/qt/skin/CheckListDelegate.h"
#include "ui/qt/skin/Controls.h"
#include "ui/qt/skin/Fonts.h"
#include "ui/qt/skin/TitleBar.h"

namespace packwell::ui {
namespace {

using window::ControlKind;
using window::FormControl;

// The colour is packed as 0xRRGGBB: 0x336699 gives "rgb(51, 102, 153)".
QString Css(window::Rgb colour) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour >> 16).arg((colour >> 8) & 0xFF).arg(colour & 0xFF);
}

// A control without a font of its own takes its parent's.
void SetFont(QWidget* widget, const FormControl& c) {
    // Without a font of its own, the widget keeps the one it inherits from its parent.
    if (!c.font) return;
    widget->setFont(c.font->face == window::FontFace::ComicSans ? skin::ComicSans(c.font->points, c.font->bold)
                                                                : skin::Tahoma(c.font->points, c.font->bold));
}

// The form's fixed colours as the control's own sheet, which the skin's sheet does not override;
// a frame or a scroll area names its own class so that its children keep the skin's colours.
void SetColours(QWidget* widget, const FormControl& c) {
    QString declarations;
    if (c.background) declarations += QStringLiteral("background: %1; ").arg(Css(*c.background));
    if (c.text) declarations += QStringLiteral("color: %1; ").arg(Css(*c.text));
    if (declarations.isEmpty()) return;
    QString selector;
    if (c.kind == ControlKind::Group) selector = QStringLiteral("QGroupBox");
    if (c.kind == ControlKind::Log) selector = QStringLiteral("QPlainTextEdit");
    // The check list's selector uses the object name, so BuildForm must set the name before
    // calling this, as it does.
    if (c.kind == ControlKind::CheckList) selector = QStringLiteral("QListWidget#") + widget->objectName();
    // With no selector, the bare declarations apply to the widget itself; trimmed drops the
    // trailing space left by the last declaration.
    widget->setStyleSheet(selector.isEmpty() ? declarations.trimmed()
                                             : QStringLiteral("%1 { %2}").arg(selector, declarations));
}

// The new widget belongs to `parent`, or to the title bar for a title item. Throws logic_error for
// a title item when there is no title bar, and for any kind the switch does not handle.
QWidget* Make(const FormControl& c, QWidget* parent, skin::TsTitleBar* titleBar) {
    const QString caption = ShownText(c.caption);
    switch (c.kind) {
        case ControlKind::Group: {
            auto* box = new QGroupBox(caption, parent);
            // The skin's sheet puts such a group's caption at the top left.
            if (c.captionLeft) box->setProperty("captionLeft", true);
            return box;
        }
        case ControlKind::PathField: {
            auto* field = new QLineEdit(parent);
            field->setReadOnly(true);
            field->setCursor(Qt::ArrowCursor);
            return field;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
        case ControlKind::Button:
        // A focus holder is an ordinary button; what sets it apart is only its place in the form.
        case ControlKind::FocusHolder: return new QPushButton(caption, parent);
        case ControlKind::CheckBox: {
            auto* box = new skin::TsCheckBox(caption, parent);
            box->setChecked(c.checked);
            return box;
        }
        case ControlKind::Log: {
            auto* log = new QPlainTextEdit(parent);
            log->setReadOnly(true);
            log->setLineWrapMode(QPlainTextEdit::NoWrap);
            log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            log->setTabChangesFocus(false);
            log->viewport()->setCursor(Qt::ArrowCursor);
            return log;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            bar->setRange(0, 100);
            bar->setValue(0);
            return bar;
        }
        case ControlKind::CheckList: {
            auto* list = new QListWidget(parent);
            list->setUniformItemSizes(true);
            list->setItemDelegate(new skin::TsCheckListDelegate(list));
            return list;
        }
        case ControlKind::TitleItem:
            if (!titleBar) throw std::logic_error("a title bar item without a title bar");
            // Only the width and height are passed; the title bar places the item, which is why
            // BuildForm skips setGeometry for this kind.
            return titleBar->AddItem(caption, c.place.width, c.place.height);
    }
    throw std::logic_error("a control of no known kind");
}

}  // namespace

MadeControls BuildForm(window::Form form, QWidget* client, skin::TsTitleBar* titleBar) {
    MadeControls made;
    for (const FormControl& c : form) {
        // An empty parent means the client area. A named parent not yet made gives null, which is
        // an error for every kind except title items, since those go on the title bar.
        QWidget* parent = c.parent.empty() ? client : made.count(c.parent) ? made.at(c.parent) : nullptr;
        if (!parent && c.kind != ControlKind::TitleItem) throw std::logic_error("a control before its parent");
        QWidget* widget = Make(c, parent, titleBar);
        // The name is set before SetColours runs, because a check list's style selector is built
        // from it.
        widget->setObjectName(QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size())));
        SetFont(widget, c);
        SetColours(widget, c);
        if (c.kind != ControlKind::TitleItem)
            widget->setGeometry(c.place.left, c.place.top, c.place.width, c.place.height);
        if (!c.hint.empty()) widget->setToolTip(ShownText(c.hint));
        if (c.helpCursor) widget->setCursor(Qt::WhatsThisCursor);
        if (!c.enabled) widget->setEnabled(false);
        if (!c.visible) widget->hide();
        // A name that appears twice keeps only the widget made last in the map.
        made[c.name] = widget;
    }
    // Once all are there, as the native window must.
    for (const FormControl& c : form) {
        // Raising or lowering only orders a widget among siblings that already exist, hence the
        // separate pass.
        if (c.stacking == window::Stacking::Bottom) made.at(c.name)->lower();
        if (c.stacking == window::Stacking::Top) made.at(c.name)->raise();
    }
    return made;
}

}  // namespace packwell::ui
