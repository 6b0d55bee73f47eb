// Test entry for engine and model code: a QCoreApplication and a private HOME.
#include "platform/filewrite.h"
#include "tests/support/runtests.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The program's own disposition: a write into a pipe whose reader has gone fails.
    PL_IgnoreBrokenPipes();
    testsupport::ProgramHome home(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
