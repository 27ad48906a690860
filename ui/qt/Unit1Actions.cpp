// What the actions show in Qt: the ticks, the enabled states, the waits and the cleanup dialog.
#include <QCheckBox>
#include <QEventLoop>
#include <QPushButton>
#include <memory>
#include <optional>

#include "ui/window/CleanupGeometry.h"
#include "ui/qt/FutureAnimations.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/animation/RequestedPlacement.h"

bool TVantorCompatibility::TurboTicked() const { return sCheckBox1->isChecked(); }
bool TVantorCompatibility::SetupsTicked() const { return sCheckBox2->isChecked(); }

void TVantorCompatibility::SetTicks(bool turbo, bool setups) {
    sCheckBox1->setChecked(turbo);
    sCheckBox2->setChecked(setups);
}

std::string TVantorCompatibility::CheckCaption() const { return sButtonCheck->text().toStdString(); }
std::string TVantorCompatibility::DownloadCaption() const { return sButtonDownload->text().toStdString(); }

void TVantorCompatibility::EnableDownload(bool enabled) { sButtonDownload->setEnabled(enabled); }
void TVantorCompatibility::FocusDownload() { sButtonDownload->setFocus(); }
void TVantorCompatibility::FocusButton1() { Button1->setFocus(); }

namespace {

// A nested QEventLoop: closing ends every event loop, this one too.
class QtEventWait final : public packwell::window::EventWait {
public:
    // If Wake came first, Run returns at once, so a wake that arrives before the wait is not lost.
    void Run() override {
        if (!woken_) loop_.exec();
    }
    void Wake() override {
        // The flag stays set, so any later Run on this object also returns immediately.
        woken_ = true;
        loop_.quit();
    }

private:
    QEventLoop loop_;
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<packwell::window::EventWait> TVantorCompatibility::NewEventWait() {
    // A fresh wait is made for each request, because a woken wait never sleeps again.
    return std::make_unique<QtEventWait>();
}

packwell::WindowRect TVantorCompatibility::WindowPlace() const {
    // The place comes from the placement tracking installed in the constructor, not from
    // QWidget::geometry.
    const QRect place = packwell::anim::CurrentGeometry(*this);
    return {place.x(), place.y(), place.width(), place.height()};
}

void TVantorCompatibility::ShowCleanupDialogAt(const packwell::WindowRect& place) {
    // The geometry is set before showing, so the dialog first appears at `place`.
    CleanupDialog->setGeometry(place.left, place.top, place.width, place.height);
    CleanupDialog->show();
}

void TVantorCompatibility::AnimateCleanupDialog(const packwell::anim::Targets& to, double speed, const std::string& task) {
    FutureAnimations::AnimateControl(CleanupDialog.get(), to.Left, to.Top, to.Width, to.Height, speed, task);
}
