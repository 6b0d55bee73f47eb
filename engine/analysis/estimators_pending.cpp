// Stand-in for the noise estimator until the estimators land: no noise.

#include "engine/analysis/estimators.h"

float MP_UI_CalcOptimizeDeNoiseValue(int /*w*/, int /*h*/, uint16_t * /*picture*/, int /*step*/)
{
    return 0.0f;
}
