// Checks every warp, mirror and texture operator gets: identical bytes for
// every thread count, the full worker at full opacity agreeing with the
// Reduced worker, masked-out pixels left as they were, the picture untouched
// when the scratch picture cannot be had, and hostile rows from hand-edited
// presets on tiny pictures handled without a crash.

#include "tests/engine/kernels/test_geometry_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace test_geometry_sweep {

namespace {

using namespace geometrytest;

class GeometrySweep : public GeometryKernelTest, public ::testing::WithParamInterface<GeometryKernel>
{
};

std::string kernelName(const ::testing::TestParamInfo<GeometryKernel> &info)
{
    return std::string(info.param.m_pName).substr(12); // after "MP_calcPixel"
}

// Kernels whose Reduced worker stores integer samples or works on the stored
// values while the full worker goes through floats (the light texture's
// stretch among them): one step apart at most. The double exposure's workers
// limit at different steps by design (-1: not compared).
int reducedTolerance(const std::string &name)
{
    if (name == "MP_calcPixelStructureDouble")
        return -1;
    for (const char *n : {"MP_calcPixelAddFrame", "MP_calcPixelLensCorrection", "MP_calcPixelChromaticMove",
                          "MP_calcPixelStructureVignette", "MP_calcPixelStructureDust", "MP_calcPixelStructureLight"})
        if (name == n)
            return 1;
    return 0;
}

TEST_P(GeometrySweep, ThreadCountsWorkersMasksAndMissingBuffers)
{
    const GeometryKernel &kernel = GetParam();
    const char *name = kernel.m_pName;
    fillKernelTexture(kernel);
    const Picture source = makeNoisePicture(37, 23, 41);

    auto defaults = defaultRecord(name);
    auto moved = defaultRecord(name);
    moveControls(name, *moved);
    auto blended = copyRecord(*moved);
    if (kernel.m_iLayerRow >= 0) {
        setLayer(*blended, kernel.m_iLayerRow, 3.0f, 70.0f);
        colourtest::addMask(*blended, kernel.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    for (const MP_Params *record : {defaults.get(), moved.get(), blended.get()}) {
        const Picture one = runKernel(name, source, *record, 1);
        EXPECT_FALSE(comparePictures(one, source).empty()) << name << ": the operator changed nothing";
        for (int threads : {2, 3, 8})
            EXPECT_EQ(comparePictures(runKernel(name, source, *record, threads), one), "") << threads << " threads";
    }

    if (kernel.m_iLayerRow >= 0) {
        auto full = copyRecord(*moved);
        forceFullWorker(*full, kernel.geometryRow());
        if (reducedTolerance(name) >= 0)
            EXPECT_EQ(comparePictures(runKernel(name, source, *full, 3), runKernel(name, source, *moved, 3),
                                      reducedTolerance(name)),
                      "")
                << "full worker at full opacity against the Reduced worker";

        auto masked = copyRecord(*moved);
        maskEverythingOut(*masked, kernel.geometryRow());
        EXPECT_EQ(comparePictures(runKernel(name, source, *masked, 2), roundTripPicture(source)), "")
            << "a masked-out pixel keeps its colour";
    }

    MP_SetScratchBufferUnavailable(true);
    int result = 0;
    const Picture failed = runKernel(name, source, *moved, 2, &result);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(comparePictures(failed, source), "") << "the picture is untouched when the scratch picture is missing";
}

TEST_P(GeometrySweep, HostileRowsAndTinyPictures)
{
    const GeometryKernel &kernel = GetParam();
    const char *name = kernel.m_pName;
    fillKernelTexture(kernel);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int controlRows = kernel.m_iLayerRow >= 0 ? kernel.m_iLayerRow : MP_MAX_PARAMETER;
    for (const Picture &source : {makeNoisePicture(37, 23, 5), makeNoisePicture(1, 1, 6), makeNoisePicture(2, 3, 7)}) {
        for (float hostile : {nan, -1.0f, 2.0f, 4294967.295f, 1.0e30f, -inf}) {
            auto record = defaultRecord(name);
            for (int row = 0; row < controlRows; ++row)
                for (int c = 0; c < 12; ++c)
                    record->p[row][c] = hostile;
            int result = 0;
            runKernel(name, source, *record, 3, &result);
            EXPECT_TRUE(result == 0 || result == -1) << name << " with " << hostile << ": " << result;
        }
        auto record = defaultRecord(name);
        record->previewscalingfactor = 0.0f;
        if (kernel.m_iLayerRow >= 0)
            setLayer(*record, kernel.m_iLayerRow, nan, nan);
        int result = 0;
        runKernel(name, source, *record, 2, &result);
        EXPECT_EQ(result, 0) << name << " at preview scale 0 with a NaN layer row";
    }
}

INSTANTIATE_TEST_SUITE_P(AllOperators, GeometrySweep, ::testing::ValuesIn(allGeometryKernels()), kernelName);

} // namespace

} // namespace test_geometry_sweep
