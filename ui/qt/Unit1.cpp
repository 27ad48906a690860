/*
 * Builds the main window's Qt side and routes events to the handlers of MainWindowState. The
 * constructor makes the title bar, builds the controls from the main form table, connects their
 * events, sends status log lines to the memo through queued calls, wraps the five bars as download
 * adapters, runs FormCreate and finally creates the cleanup dialog. Each step needs the widgets
 * made by the steps before it. The destructor detaches the log and ends any run while the bars and
 * memo still exist. Event filters turn double clicks and focus on the folder field and the log
 * into the window's handlers.
 */
#include "ui/qt/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "ui/qt/ErrorBox.h"
#include "ui/qt/TickInterval.h"
#include "ui/qt/FutureAnimations.h"
#include "ui/qt/QtProgressBar.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/animation/RequestedPlacement.h"
#include "ui/qt/FormBuilder.h"
#include "ui/window/FormTable.h"
#include "ui/qt/skin/Fonts.h"
#include "ui/qt/skin/SkinManager.h"
#include "ui/qt/skin/TitleBar.h"
#include "ui/qt/skin/WindowDrag.h"

TVantorCompatibility::TVantorCompatibility(WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      MainWindowState(UiPoster(), [this](const auto& file, const auto& dir) { services_.openProgram(file, dir); }),
      sPathDialog1(services.chooseFolder),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("TVantorCompatibility"));
    // Must be installed before anything moves or resizes the window.
    packwell::anim::TrackRequestedPlacement(*this);  // what the animations start from
    setAttribute(Qt::WA_StyledBackground);
    setFont(skin::Tahoma(8));
    BuildTitleBar();
    BuildControls();
    WireEvents();
    StatusLog.SetListener([this](const std::vector<std::string>& lines) {
        // Queued even from this thread, so lines from workers and from here keep one order.
        QMetaObject::invokeMethod(this, [this, lines] { AppendToMemo(lines); }, Qt::QueuedConnection);
    });
    // This runs after BuildControls because ProgressBar(i + 1) returns the widgets made there.
    // Slot i holds bar i + 1.
    for (int i = 0; i < 5; ++i) barAdapters_[i] = std::make_unique<packwell::ui::QtProgressBar>(ProgressBar(i + 1));
    FormCreate();
    // Made last, because it takes the finished window.
    CleanupDialog = std::make_unique<TVantorCompatibility2>(*this);
}

TVantorCompatibility::~TVantorCompatibility() {
    // Cleared first, so that teardown posts no new appends to the memo.
    StatusLog.SetListener(nullptr);
    // Running workers are stopped and joined while the bars and the log they use still exist.
    EndRun();
}

packwell::PostToUi TVantorCompatibility::UiPoster() {
    return [this](std::function<void()> fn) {
        // The queued call runs fn later on this window's thread, even when the caller is already
        // on that thread.
        QMetaObject::invokeMethod(this, [this, fn = std::move(fn)] { Guarded(fn); }, Qt::QueuedConnection);
    };
}

void TVantorCompatibility::BuildTitleBar() { sTitleBar1 = new skin::TsTitleBar(this); }

void TVantorCompatibility::BuildControls() {
    sClient = new QWidget(this);
    sClient->setObjectName(QStringLiteral("sClient"));
    sClient->setAttribute(Qt::WA_StyledBackground);
    // Inside the frame on the left and below the title bar; resizeEvent sizes it from then on.
    sClient->move(kFrame, skin::TsTitleBar::kHeight);

    using packwell::ui::Made;
    const packwell::ui::MadeControls made = packwell::ui::BuildForm(packwell::window::MainForm(), sClient, sTitleBar1);
    sGroupBox2 = Made<QGroupBox>(made, "sGroupBox2");
    sEdit1 = Made<QLineEdit>(made, "sEdit1");
    sButtonOpenFolder = Made<QPushButton>(made, "sButtonOpenFolder");
    sLabel1 = Made<QLabel>(made, "sLabel1");
    sButtonSetFolder = Made<QPushButton>(made, "sButtonSetFolder");
    sButtonCopyTL = Made<QPushButton>(made, "sButtonCopyTL");
    sGroupBox3 = Made<QGroupBox>(made, "sGroupBox3");
    // Tracking lets mouse moves over the group reach the event filter even when no button is held.
    sGroupBox3->setMouseTracking(true);
    sButtonCheck = Made<QPushButton>(made, "sButtonCheck");
    sButtonDownload = Made<QPushButton>(made, "sButtonDownload");
    sCheckBox1 = Made<skin::TsCheckBox>(made, "sCheckBox1");
    sCheckBox2 = Made<skin::TsCheckBox>(made, "sCheckBox2");
    sButtonExit = Made<QPushButton>(made, "sButtonExit");
    sGroupBox1 = Made<QGroupBox>(made, "sGroupBox1");
    sMemo1 = Made<QPlainTextEdit>(made, "sMemo1");
    QProgressBar** bars[] = {&sProgressBar1, &sProgressBar2, &sProgressBar3, &sProgressBar4, &sProgressBar5};
    // kBarNames is read in the same order as sProgressBar1 to sProgressBar5.
    for (int i = 0; i < 5; ++i) *bars[i] = Made<QProgressBar>(made, packwell::window::kBarNames[i]);
    Button1 = Made<QPushButton>(made, "Button1");

    Timer1 = new QTimer(this);
    Timer1->setInterval(packwell::TickInterval(1));
    Timer5 = new QTimer(this);
    Timer5->setInterval(packwell::TickInterval(1000));
    Timer6 = new TTaggedTimer(this);
    Timer6->setInterval(packwell::TickInterval(1));
    // Only Timer1 starts here; Timer5 and Timer6 stay stopped.
    Timer1->start();

    sSkinManager1 = new skin::TsSkinManager(this);
    drag_ = new skin::WindowDrag(this, [this] { return sLabel1MouseDown(); });
}

void TVantorCompatibility::WireEvents() {
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer5, &QTimer::timeout, this, [this] { Timer5Timer(); });
    connect(Timer6, &QTimer::timeout, this, [this] { Timer6Timer(); });
    connect(sButtonExit, &QPushButton::clicked, this, [this] { sButtonExitClick(); });
    connect(sButtonSetFolder, &QPushButton::clicked, this, [this] { sButtonSetFolderClick(); });
    connect(sButtonCopyTL, &QPushButton::clicked, this, [this] { sButtonCopyTLClick(); });
    connect(sButtonOpenFolder, &QPushButton::clicked, this, [this] { sButtonOpenFolderClick(); });
    connect(sButtonCheck, &QPushButton::clicked, this, [this] { sButtonCheckClick(); });
    connect(sButtonDownload, &QPushButton::clicked, this, [this] { sButtonDownloadClick(); });
    connect(sCheckBox1, &skin::TsCheckBox::mouseUp, this, [this](Qt::MouseButton b) { sCheckBox1MouseUp(b); });
    connect(sCheckBox2, &skin::TsCheckBox::mouseUp, this, [this](Qt::MouseButton b) { sCheckBox2MouseUp(b); });
    connect(sTitleBar1->Item(0), &skin::TsTitleBarItem::mouseUp, this, [this](Qt::MouseButton b) { sTitleBar1Items0MouseUp(b); });
    connect(sTitleBar1->Item(1), &skin::TsTitleBarItem::mouseUp, this, [this](Qt::MouseButton b) { sTitleBar1Items2MouseUp(b); });
    connect(sTitleBar1, &skin::TsTitleBar::closeRequested, this, &QWidget::close);

    // A press on any of these areas can drag the frameless window.
    const std::initializer_list<QWidget*> dragAreas{this,       sTitleBar1, sClient, sGroupBox1, sMemo1->viewport(),
                                                    sGroupBox2, sLabel1,    sEdit1,  sGroupBox3};
    for (QWidget* area : dragAreas)
        drag_->AddArea(area);
    sEdit1->installEventFilter(this);
    // The memo's mouse events arrive at its viewport, not at the memo itself, so the filter has to
    // be installed there.
    sMemo1->viewport()->installEventFilter(this);
    sGroupBox3->installEventFilter(this);
}

bool TVantorCompatibility::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // The double click is consumed, so the field's own handling of it never runs.
    if (watched == sEdit1 && type == QEvent::MouseButtonDblClick) {
        sEdit1DblClick();
        return true;
    }
    if (watched == sEdit1 && type == QEvent::FocusIn) {
        sEdit1Enter();
        // False lets the field still take the focus after the handler has run.
        return false;
    }
    if (watched == sMemo1->viewport() && type == QEvent::MouseButtonDblClick) {
        sMemo1DblClick();
        return true;
    }
    // The mouse move is only watched here and still reaches the group box.
    if (watched == sGroupBox3 && type == QEvent::MouseMove) sGroupBox3MouseMove();
    return QWidget::eventFilter(watched, event);
}

FutureDownloads::ProgressBar* TVantorCompatibility::BarAdapter(int number) const {
    // Any number outside 1 to 5 gives null.
    return number >= 1 && number <= 5 ? barAdapters_[number - 1].get() : nullptr;
}

QProgressBar* TVantorCompatibility::ProgressBar(int number) const {
    return packwell::window::NumberedBar({sProgressBar1, sProgressBar2, sProgressBar3, sProgressBar4, sProgressBar5}, number);
}

void TVantorCompatibility::Console(std::uint8_t IsHead, bool NdTime, const std::string& outt) {
    StatusLog.Console(IsHead, NdTime, outt);
}

void TVantorCompatibility::AppendToMemo(const std::vector<std::string>& lines) {
    // Each line becomes its own paragraph, and the log scrolls to the end once per batch.
    for (const std::string& line : lines) sMemo1->appendPlainText(QString::fromStdString(line));
    ScrollLogToEnd();
}

void TVantorCompatibility::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client fills the window minus the frame at the sides and at the bottom and the title bar
    // at the top. A 600 by 400 window gives a width of 594. Both sizes are clamped at zero for
    // very small windows.
    sClient->setGeometry(kFrame, skin::TsTitleBar::kHeight, std::max(0, ClientWidth()),
                         std::max(0, height() - skin::TsTitleBar::kHeight - kFrame));
}

void TVantorCompatibility::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show, one that comes from the window system such as a restore, neither centres
    // the window nor runs FormShow again.
    if (event->spontaneous()) return;
    CentreOnScreen();
    FormShow();
}

void TVantorCompatibility::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when FormCloseQuery refuses the close.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TVantorCompatibility::ShowError(const std::exception& error) { ShowErrorBox(this, error); }
