// Main window: the usage statistics store.
#include "gui/main/hdrmainwindow.h"

#include "model/statistic.h"

#include <vector>

namespace {

// Every store ever made. A count may come from the batch worker as long as the
// process runs, so a store is never deleted; this list keeps each one
// reachable (a test process makes a window, and with it a store, per test).
std::vector<HDRStatistic *> *s_pStatistics = new std::vector<HDRStatistic *>;

} // namespace

void HDRMainWindow::createStatistic()
{
    m_pStatistic = new HDRStatistic(m_sUserFolder);
    s_pStatistics->push_back(m_pStatistic);
}
