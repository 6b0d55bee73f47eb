/*
 * Keeps the folder path given at construction; the destructor is the default.
 */
#include "gui/windows/hdrstatistic.h"

HDRStatistic::HDRStatistic(const QString &folder)
    : m_sFolder(folder)
{
}

HDRStatistic::~HDRStatistic() = default;

void HDRStatistic::HandleValue(const QString &, int) {}
