/*
 * Qt message boxes for the update check: each Show builds a modal QMessageBox whose icon and
 * buttons follow the message's box kind, and reports whether Ok was chosen.
 */
#include "app/UpdateDialogs.h"

#include <QMessageBox>
#include <QString>

#include "ui/qt/ShownText.h"

namespace packwell::app {
namespace {

// The boxes of the update check: modal, on top of every window, owned by no window.
class MessageBoxDialogs : public UpdateDialogs {
public:
    bool Show(const UpdateMessage& message) override {
        // Only a Question offers Cancel beside Ok; every other kind has Ok alone.
        QMessageBox box(Icon(message.box), QString::fromStdString(message.caption), Text(message),
                        message.box == UpdateBox::Question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // Closing the question answers Cancel.
        if (message.box == UpdateBox::Question) box.setEscapeButton(QMessageBox::Cancel);
        // exec blocks until the box closes; choosing Cancel gives false, so a declined question
        // reads as false.
        return box.exec() == QMessageBox::Ok;
    }

private:
    static QMessageBox::Icon Icon(UpdateBox box) {
        switch (box) {
            case UpdateBox::Question: return QMessageBox::Information;
            case UpdateBox::DownloadFailed: return QMessageBox::Critical;
            case UpdateBox::NoConnection: return QMessageBox::Warning;
            case UpdateBox::CannotInstall: return QMessageBox::Warning;
            case UpdateBox::Notice: return QMessageBox::Information;
        }
        // Reached only for a value outside the listed kinds.
        return QMessageBox::NoIcon;
    }
    static QString Text(const UpdateMessage& message) { return ui::ShownText(message.text); }
};

}  // namespace

std::unique_ptr<UpdateDialogs> MakeUpdateDialogs() { return std::make_unique<MessageBoxDialogs>(); }

}  // namespace packwell::app
