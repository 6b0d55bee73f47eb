#pragma once
// Helpers the engine tests share: a record as a run receives it, a fixture
// that puts the thread count and the cancel request back, and ownership of
// FreeImage bitmaps.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/kernelthreads.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace enginetest {

// A zeroed record with the engine fields the execution manager's caller fills:
// loop step 1, preview scale 1, the given luminance weights and exponent.
inline std::unique_ptr<MP_Params> runRecord(float lumr, float lumg, float lumb, float kernelExponent)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->loopstep = 1;
    p->lumr = lumr;
    p->lumg = lumg;
    p->lumb = lumb;
    p->previewscalingfactor = 1.0f;
    p->kernel_exponent = kernelExponent;
    return p;
}

// The registry rows with a CPU entry, in table order.
inline std::vector<const MP_KernelInfo *> registeredKernels()
{
    std::vector<const MP_KernelInfo *> kernels;
    size_t count = 0;
    const MP_KernelInfo *table = MP_kernelInfoTable(&count);
    for (size_t i = 0; i < count; ++i)
        if (table[i].entry)
            kernels.push_back(&table[i]);
    return kernels;
}

// Tests that change the thread count or raise a cancel request leave neither.
class ThreadsRestoredTest : public ::testing::Test
{
protected:
    void SetUp() override { m_iThreads = MP_UI_GetIdealThreadCount(); }
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(m_iThreads);
        MP_UI_SetIsCalculatingCancelRequest(0);
    }

private:
    int m_iThreads = 1;
};

// The progress values the engine reports (through C_AddMessage) while it
// lives; one at a time.
class ProgressRecorder
{
public:
    ProgressRecorder()
    {
        values().clear();
        C_SetMessageSink(record);
    }
    ~ProgressRecorder() { C_SetMessageSink(nullptr); }
    ProgressRecorder(const ProgressRecorder &) = delete;
    ProgressRecorder &operator=(const ProgressRecorder &) = delete;

    const std::vector<float> &reports() const { return values(); }
    void clear() { values().clear(); }

private:
    static std::vector<float> &values()
    {
        static std::vector<float> s_Values;
        return s_Values;
    }
    static void record(int, float progress) { values().push_back(progress); }
};

struct BitmapDeleter
{
    void operator()(FIBITMAP *b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

} // namespace enginetest
