// The main window's layouts in Qt: the sizes from the controls' places, the animation service,
// the bars, the status panel and the log export.
#include <QCoreApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QThread>

#include "ui/qt/ShownText.h"
#include "ui/qt/FutureAnimations.h"
#include "ui/qt/ScreenSize.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/animation/RequestedPlacement.h"
#include "ui/window/MainLayouts.h"

namespace {

// Right and Bottom give the far edges in the parent's coordinates; a box at y 10 that is 50 high
// has its bottom at 60.
int Bottom(const QWidget* w) { return w->y() + w->height(); }
int Right(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

packwell::window::MainLayouts TVantorCompatibility::Layouts() const {
    // The five edges are read from the controls' current places on every call and passed in this
    // order: the folder group's right and bottom, the third group's bottom, the status group's
    // right, and the first bar's bottom.
    return packwell::window::MainLayouts::From({Right(sGroupBox2), Bottom(sGroupBox2), Bottom(sGroupBox3),
                                                Right(sGroupBox1), Bottom(sProgressBar1)});
}

// Each of these builds the whole set again and returns one field of it; nothing is cached, so a
// moved control shows up at once.
int TVantorCompatibility::CompactWidth() const { return Layouts().compactWidth; }
int TVantorCompatibility::CompactHeight() const { return Layouts().compactHeight; }
int TVantorCompatibility::ActionsHeight() const { return Layouts().actionsHeight; }
int TVantorCompatibility::FullWidth() const { return Layouts().fullWidth; }
int TVantorCompatibility::ProgressHeight() const { return Layouts().progressHeight; }
int TVantorCompatibility::FolderGroupBottom() const { return Bottom(sGroupBox2); }

// The size last asked for while a window manager may still be answering: decisions are taken
// on where the window is going, not on where it was a moment ago.
packwell::window::Size TVantorCompatibility::WindowSize() const {
    const QSize size = packwell::anim::CurrentGeometry(*this).size();
    return {size.width(), size.height()};
}

packwell::window::Size TVantorCompatibility::ScreenSize() const {
    const QSize screen = PrimaryScreenSize();
    return {screen.width(), screen.height()};
}

void TVantorCompatibility::CentreOnScreen() { CentreInWorkArea(*this); }

void TVantorCompatibility::AnimateWindow(const packwell::anim::Targets& to, double speed, const std::string& task) {
    // The animation is handed to FutureAnimations. Animating, AnimationTask and StopAnimations
    // below take no window, so they report on or stop FutureAnimations as a whole.
    FutureAnimations::AnimateControl(this, to, speed, task);
}

bool TVantorCompatibility::Animating() const { return FutureAnimations::IsAnimating(); }
std::string TVantorCompatibility::AnimationTask() const { return FutureAnimations::CurrentAnimationTask(); }
void TVantorCompatibility::StopAnimations() { FutureAnimations::StopAnimations(); }

void TVantorCompatibility::PumpEvents() {
    // The 1 ms sleep gives up the thread between event passes, so a loop calling this over and
    // over does not spin at full speed.
    QThread::msleep(1);
    QCoreApplication::processEvents();
}

void TVantorCompatibility::ShowStatusGroup() { sGroupBox1->setVisible(true); }

void TVantorCompatibility::ShowBar(int number, bool shown) { ProgressBar(number)->setVisible(shown); }

// Only the width changes; the bar keeps its height.
void TVantorCompatibility::SetFirstBarWidth(int width) { sProgressBar1->resize(width, sProgressBar1->height()); }

void TVantorCompatibility::ScrollLogToEnd() {
    QScrollBar* bar = sMemo1->verticalScrollBar();
    // Setting the value to the maximum brings the last line of the log into view.
    bar->setValue(bar->maximum());
}

void TVantorCompatibility::OpenTextFile(const std::filesystem::path& file) { services_.openTextFile(file); }

void TVantorCompatibility::ShowErrorMessage(const std::string& title, const std::string& text) {
    // Both strings go through ShownText before being shown. The box is modal to this window and
    // returns only once it is closed.
    QMessageBox::critical(this, packwell::ui::ShownText(title), packwell::ui::ShownText(text));
}
