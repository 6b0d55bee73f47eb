// Test entry for the start-up tests: the program's own application object,
// offscreen, with a private HOME.
#include "app/hdrapplication.h"
#include "app/startup.h"
#include "platform/filewrite.h"
#include "tests/support/runtests.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The program's own disposition: a write into a pipe whose reader has gone fails.
    PL_IgnoreBrokenPipes();
    testsupport::ProgramHome home(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HDRApplication app(argc, argv, InstanceIdentifier());
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
