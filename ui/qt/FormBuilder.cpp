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
using window::ControlSpec;

QString Css(window::Rgb colour) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour >> 16).arg((colour >> 8) & 0xFF).arg(colour & 0xFF);
}

// A control without a font of its own takes its parent's.
void SetFont(QWidget* widget, const ControlSpec& c) {
    if (!c.font) return;
    widget->setFont(c.font->face == window::FontFace::ComicSans ? skin::ComicSans(c.font->points, c.font->bold)
                                                                : skin::Tahoma(c.font->points, c.font->bold));
}

QWidget* Make(const ControlSpec& c, QWidget* parent, skin::TsTitleBar* titleBar) {
    const QString caption = ShownText(c.caption);
    switch (c.kind) {
        case ControlKind::Group: {
            auto* box = new QGroupBox(caption, parent);
            SetFont(box, c);
            // The skin's sheet puts such a group's caption at the top left.
            if (c.captionLeft) box->setProperty("captionLeft", true);
            if (c.text) box->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(Css(*c.text)));
            return box;
        }
        case ControlKind::PathField: {
            auto* field = new QLineEdit(parent);
            field->setReadOnly(true);
            field->setCursor(Qt::ArrowCursor);
            SetFont(field, c);
            if (c.text) field->setStyleSheet(QStringLiteral("color: %1;").arg(Css(*c.text)));
            return field;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setAlignment(Qt::AlignCenter);
            SetFont(label, c);
            if (c.text) label->setStyleSheet(QStringLiteral("color: %1;").arg(Css(*c.text)));
            return label;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(caption, parent);
            SetFont(button, c);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new skin::TsCheckBox(caption, parent);
            SetFont(box, c);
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
            SetFont(log, c);
            if (c.text) log->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; }").arg(Css(*c.text)));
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
            SetFont(list, c);
            list->setUniformItemSizes(true);
            list->setItemDelegate(new skin::TsCheckListDelegate(list));
            QString colours;
            if (c.background) colours += QStringLiteral("background: %1; ").arg(Css(*c.background));
            if (c.text) colours += QStringLiteral("color: %1; ").arg(Css(*c.text));
            if (!colours.isEmpty())
                list->setStyleSheet(QStringLiteral("QListWidget#%1 { %2}").arg(QString::fromUtf8(c.name.data(), static_cast<int>(c.name.size())), colours));
            return list;
        }
        case ControlKind::FocusHolder: {
            auto* button = new QPushButton(caption, parent);
            SetFont(button, c);
            return button;
        }
        case ControlKind::TitleItem:
            if (!titleBar) throw std::logic_error("a title bar item without a title bar");
            return titleBar->AddItem(caption, c.place.width, c.place.height);
    }
    throw std::logic_error("a control of no known kind");
}

}  // namespace

QString ShownText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

MadeControls BuildForm(window::Form form, QWidget* client, skin::TsTitleBar* titleBar) {
    MadeControls made;
    for (const ControlSpec& c : form) {
        QWidget* parent = c.parent.empty() ? client : made.count(c.parent) ? made.at(c.parent) : nullptr;
        if (!parent && c.kind != ControlKind::TitleItem) throw std::logic_error("a control before its parent");
        QWidget* widget = Make(c, parent, titleBar);
        widget->setObjectName(QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size())));
        if (c.kind != ControlKind::TitleItem)
            widget->setGeometry(c.place.left, c.place.top, c.place.width, c.place.height);
        if (!c.hint.empty()) widget->setToolTip(ShownText(c.hint));
        if (c.helpCursor) widget->setCursor(Qt::WhatsThisCursor);
        if (!c.enabled) widget->setEnabled(false);
        if (!c.visible) widget->hide();
        made[c.name] = widget;
    }
    // Once all are there, as the native window must.
    for (const ControlSpec& c : form) {
        if (c.stacking == window::Stacking::Bottom) made.at(c.name)->lower();
        if (c.stacking == window::Stacking::Top) made.at(c.name)->raise();
    }
    return made;
}

}  // namespace packwell::ui
