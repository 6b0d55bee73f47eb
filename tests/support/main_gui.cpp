// Test entry for widget code: an offscreen QApplication and a private HOME.
#include "platform/filewrite.h"
#include "tests/support/runtests.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The program's own disposition: a write into a pipe whose reader has gone fails.
    PL_IgnoreBrokenPipes();
    testsupport::ProgramHome home(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
