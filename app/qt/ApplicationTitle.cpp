/*
 * Gives Qt the window caption's application title, read as UTF-8, as the application name.
 */
#include "app/qt/ApplicationTitle.h"

#include <QApplication>

#include "ui/window/MainCaption.h"

namespace packwell::app {

void SetApplicationTitle() { QApplication::setApplicationName(QString::fromUtf8(window::kApplicationTitle)); }

}  // namespace packwell::app
