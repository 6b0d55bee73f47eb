// The preview pass's walk.

#include "gui/windows/hdrbatchpreviewsthread.h"

void HDRBatchPreviewsThread::run()
{
    // The stop flag is read before each request; requests already posted still arrive.
    for (unsigned int i = 0; i < m_uiNumSeries && !m_bStop.load(); ++i)
        emit calculatePreview(i);
    PublishEnd();
}
