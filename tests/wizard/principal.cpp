// Test entry point: the widgets need an application object, and the
// offscreen platform unless the caller chose one (test discovery runs the
// binary at build time, without the environment of ctest).
#include "wizard/traducciones.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt's file dialog keeps between runs goes to a folder of the
    // tests, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // As the program does, so that the real dialogs speak Spanish here too.
    tarvilo::CargoTraduccionesQt(app);
    return RUN_ALL_TESTS();
}
