/*
 * Builds the Qt cleanup dialog, a frameless window that stays on top and whose controls come from
 * the shared CleanupForm table. Items and ShowItems move CleanupItem lists into and out of the
 * list widget, one checkable line per item. ShowMainInPlace gives the dialog's current geometry to
 * the main window and then hides the dialog. The dialog is created hidden; a show from the program
 * centres it and runs FormShow, and it ignores every close request.
 */
#include "ui/qt/Unit2.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/window/CleanupGeometry.h"
#include "ui/qt/ScreenSize.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/FormBuilder.h"
#include "ui/qt/animation/RequestedPlacement.h"
#include "ui/qt/skin/Fonts.h"
#include "ui/qt/skin/TitleBar.h"
#include "ui/qt/skin/WindowDrag.h"

TVantorCompatibility2::TVantorCompatibility2(TVantorCompatibility& mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      CleanupDialogState(mainWindow),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("TVantorCompatibility2"));
    packwell::anim::TrackRequestedPlacement(*this);  // what the animations start from
    setAttribute(Qt::WA_StyledBackground);
    setFont(skin::Tahoma(8));
    const QString caption = QStringLiteral("Очистка лишних файлов");
    setWindowTitle(caption);
    sTitleBar1 = new skin::TsTitleBar(this);
    sTitleBar1->SetCaption(caption);
    sTitleBar1->CloseButton()->hide();  // no title-bar buttons at all
    // BuildControls must run before any resize event is handled, because resizeEvent uses sClient
    // and sGroupBox1.
    BuildControls();
    resize(packwell::kCleanupDialogWidth, packwell::kCleanupDialogHeight);

    // On each press, sGroupBox1MouseDown decides whether the window moves; only the five areas
    // listed below take part, so presses on the list or the button never drag.
    auto* drag = new skin::WindowDrag(this, [this] { return sGroupBox1MouseDown(); });
    for (QWidget* area : {static_cast<QWidget*>(this), static_cast<QWidget*>(sTitleBar1), sClient,
                          static_cast<QWidget*>(sGroupBox1), static_cast<QWidget*>(sLabel1)})
        drag->AddArea(area);
    hide();
}

void TVantorCompatibility2::BuildControls() {
    sClient = new QWidget(this);
    sClient->setObjectName(QStringLiteral("sClient"));
    sClient->setAttribute(Qt::WA_StyledBackground);

    using packwell::ui::Made;
    // BuildForm returns the controls keyed by their form names, and Made<T> takes each one out
    // under the name and type it is built with.
    const packwell::ui::MadeControls made = packwell::ui::BuildForm(packwell::window::CleanupForm(), sClient, nullptr);
    sGroupBox1 = Made<QGroupBox>(made, "sGroupBox1");
    sLabel1 = Made<QLabel>(made, "sLabel1");
    sCheckListBoxDel = Made<QListWidget>(made, "sCheckListBoxDel");
    sButtonDel = Made<QPushButton>(made, "sButtonDel");
    connect(sButtonDel, &QPushButton::clicked, this, [this] { sButtonDelClick(); });
}

std::vector<packwell::CleanupItem> TVantorCompatibility2::Items() const {
    std::vector<packwell::CleanupItem> items;
    for (int i = 0; i < sCheckListBoxDel->count(); ++i) {
        const QListWidgetItem* item = sCheckListBoxDel->item(i);
        // Lines are read in list order, and a name comes back through toStdString, that is, as
        // UTF-8.
        items.push_back({item->text().toStdString(), item->checkState() == Qt::Checked});
    }
    return items;
}

void TVantorCompatibility2::ShowItems(const std::vector<packwell::CleanupItem>& items) {
    sCheckListBoxDel->clear();
    for (const packwell::CleanupItem& entry : items) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.name), sCheckListBoxDel);
        // ItemIsSelectable is left out, so a line can be ticked but never selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
        // A width of 0 leaves the width to the view; only the height is fixed, to the same
        // kCheckListItemHeight the Win32 list uses.
        item->setSizeHint(QSize(0, packwell::window::kCheckListItemHeight));
    }
}

void TVantorCompatibility2::ShowMainInPlace() {
    // The main window takes the geometry this dialog was last asked to have, so it appears exactly
    // where the dialog was before the dialog hides.
    mainWindow_.setGeometry(packwell::anim::CurrentGeometry(*this));
    mainWindow_.show();  // centred at this size
    hide();
}

void TVantorCompatibility2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example a restore from minimised. Only
    // show() from the program centres the dialog and runs FormShow.
    if (event->spontaneous()) return;
    CentreInWorkArea(*this);
    FormShow();
}

// The group box keeps its place relative to the centre while the dialog morphs.
void TVantorCompatibility2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client is inset by kSideFrame on the left, right and bottom and by kTopFrame at the top.
    // Clamping at 0 keeps a tiny dialog from giving the client a negative size.
    sClient->setGeometry(kSideFrame, kTopFrame, std::max(0, width() - 2 * kSideFrame),
                         std::max(0, height() - kTopFrame - kSideFrame));
    // The group is centred in the client. For example, a client 400 wide holding a group 300 wide
    // puts the group at x = 50.
    sGroupBox1->move((sClient->width() - sGroupBox1->width()) / 2, (sClient->height() - sGroupBox1->height()) / 2);
}

// Ignoring the event keeps the dialog open on Alt+F4 or a system close; ShowMainInPlace hides it
// instead.
void TVantorCompatibility2::closeEvent(QCloseEvent* event) { event->ignore(); }
