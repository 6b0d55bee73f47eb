#pragma once
// The exposure series: its IExposure part is the merged result picture.

#include "model/exposure.h"

#include <FreeImage.h>

class CExposureSeries : public IExposure
{
public:
    // A loaded bitmap at the size that scale (a linear factor, when above 0)
    // or the loading parameters' scaling percentage ask for, within the
    // smallest side and the largest pixel count a picture may have, with the
    // loading parameters' filter. Returns bitmap itself when the size stays or
    // FreeImage cannot rescale; otherwise the source is unloaded and the new
    // bitmap, with the source's metadata, returned. Null stays null.
    static FIBITMAP *RescaleFreeImage(FIBITMAP *bitmap, float scale);
};
