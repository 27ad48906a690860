/*
 * Runs the Qt start-up with the process arguments and returns its exit code.
 */
#include "app/qt/Startup.h"

int main(int argc, char** argv) { return packwell::app::RunStartup(argc, argv); }
