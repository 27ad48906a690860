/*
 * Shows the game warning as an application-modal box that stays on top and returns once OK
 * dismisses it.
 */
#include "ui/qt/GameWarning.h"

#include <QMessageBox>

#include "core/gamefolder/GameGuard.h"
#include "ui/qt/ShownText.h"

void ShowGameWarning(QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(packwell::kGameWarningCaption),
                    packwell::ui::ShownText(packwell::kGameWarningText), QMessageBox::Ok, parent);
    // Application-modal blocks every window of the program, not only `parent`, until the box
    // closes.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
