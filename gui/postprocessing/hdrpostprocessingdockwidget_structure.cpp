#include "hdrpostprocessingdockwidget.h"

#include <algorithm>
#include <cmath>

namespace
{
float relative(float value, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
}
}

int HDRPostProcessingDockWidget::getStructureType() const
{
    return m_iStructureType;
}

void HDRPostProcessingDockWidget::setStructureType(int type)
{
    m_iStructureType = (type >= 0 && type <= 10) ? type : 0;
}

void HDRPostProcessingDockWidget::setStructureSliderValues(float smooth, float v1, float v2, float v3, float v4)
{
    m_fStructureSmooth = relative(smooth, m_fStructureSmooth);
    const float values[4] = {v1, v2, v3, v4};
    for (int i = 0; i < 4; ++i)
        m_afStructureValues[i] = relative(values[i], m_afStructureValues[i]);
}

void HDRPostProcessingDockWidget::RememberOptimizerForBatchProcessing() {}

void HDRPostProcessingDockWidget::RecoverOptimizerForBatchProcessing() {}

void HDRPostProcessingDockWidget::SetAllOptimizerButtonsActive() {}

void HDRPostProcessingDockWidget::SetAllOptimizerButtonsInActive() {}
