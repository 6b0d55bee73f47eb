// Test entry for engine and model code: a QCoreApplication and a private HOME.
#include "tests/support/runtests.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::TempHome home;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
