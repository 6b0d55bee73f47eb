#pragma once
// Helpers the benchmarks share: the 24-megapixel size, a photo-like test
// picture (also saved as a picture file), the engine set-up of a run and a
// kernel run by name through the execution manager as the processing chain
// runs it.

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/MP_params.h"
#include "engine/openclmanager.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QThread>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

// Light falls from m_fBase by m_fSlope across the picture, a band of
// m_fBandAmplitude runs down it and each channel is m_fChannelFall darker than
// the one before; xorshift noise from m_uSeed adds fine texture.
struct PhotoShape
{
    uint32_t m_uSeed;
    float m_fBase;
    float m_fSlope;
    float m_fBandAmplitude;
    float m_fBandFrequency;
    float m_fChannelFall;
};

inline std::vector<uint16_t> makePhotoPicture(const PhotoShape &shape)
{
    std::vector<uint16_t> p(kPixels * 3);
    uint32_t state = shape.m_uSeed;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float base = shape.m_fBase + shape.m_fSlope * (float)x / kWidth
                               + shape.m_fBandAmplitude * std::sin((float)y * shape.m_fBandFrequency);
            const float texture = (float)(state >> 20) / 4096.0f * 0.05f;
            uint16_t *px = p.data() + ((size_t)y * kWidth + x) * 3;
            for (int c = 0; c < 3; ++c) {
                const float v = std::fmin(1.0f, std::fmax(0.0f, base * (1.0f - shape.m_fChannelFall * c) + texture));
                px[c] = (uint16_t)(v * 65535.0f);
            }
        }
    }
    return p;
}

// The photo-like picture as a 24-bit (8 bits per channel), FIT_RGB16 or
// FIT_RGBF FreeImage bitmap; the caller unloads it.
inline FIBITMAP *makePhotoBitmap(const PhotoShape &shape, FREE_IMAGE_TYPE type)
{
    const std::vector<uint16_t> picture = makePhotoPicture(shape);
    FIBITMAP *bitmap = type == FIT_RGB16 || type == FIT_RGBF ? FreeImage_AllocateT(type, kWidth, kHeight)
                                                             : FreeImage_Allocate(kWidth, kHeight, 24);
    for (int y = 0; y < kHeight; ++y) {
        BYTE *line = FreeImage_GetScanLine(bitmap, kHeight - 1 - y);
        const uint16_t *px = picture.data() + size_t(y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x) {
            if (type == FIT_RGBF) {
                reinterpret_cast<FIRGBF *>(line)[x] = FIRGBF{px[x * 3] / 65535.0f, px[x * 3 + 1] / 65535.0f,
                                                             px[x * 3 + 2] / 65535.0f};
            } else if (type == FIT_RGB16) {
                reinterpret_cast<FIRGB16 *>(line)[x] = FIRGB16{px[x * 3], px[x * 3 + 1], px[x * 3 + 2]};
            } else {
                line[x * 3 + FI_RGBA_RED] = BYTE(px[x * 3] >> 8);
                line[x * 3 + FI_RGBA_GREEN] = BYTE(px[x * 3 + 1] >> 8);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(px[x * 3 + 2] >> 8);
            }
        }
    }
    return bitmap;
}

// The top left kSmallWidth x kSmallHeight of a full-size picture: short
// enough on one thread for an instruction-count profile under callgrind.
constexpr int kSmallWidth = 1920;
constexpr int kSmallHeight = 80;

inline std::vector<uint16_t> smallCrop(const std::vector<uint16_t> &big)
{
    std::vector<uint16_t> p((size_t)kSmallWidth * kSmallHeight * 3);
    for (int y = 0; y < kSmallHeight; ++y)
        std::memcpy(p.data() + (size_t)y * kSmallWidth * 3, big.data() + (size_t)y * kWidth * 3,
                    (size_t)kSmallWidth * 3 * sizeof(uint16_t));
    return p;
}

// A photo-like picture file saved once per process and name in the
// temporary folder.
inline QString savedPhoto(const char *name, FREE_IMAGE_TYPE type, FREE_IMAGE_FORMAT format, int flags)
{
    static std::map<std::string, QString> s_Saved;
    auto it = s_Saved.find(name);
    if (it != s_Saved.end())
        return it->second;
    const QString file = QDir::temp().filePath(QString::fromLatin1(name));
    FIBITMAP *bitmap = makePhotoBitmap({5, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f}, type);
    FreeImage_Save(format, bitmap, QFile::encodeName(file).constData(), flags);
    FreeImage_Unload(bitmap);
    return s_Saved.emplace(name, file).first->second;
}

// The engine once per process, all cores, no per-kernel output, the given
// calculation quality.
inline void startEngine(float quality)
{
    static bool s_bStarted = false;
    if (!s_bStarted) {
        MP_UI_Init("/tmp/textures/", QThread::idealThreadCount());
        s_bStarted = true;
    }
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_SetCalculationQuality(quality);
}

// The record fields the execution manager's caller fills from the engine
// settings; the operator rows are left at 0.
inline MP_Params chainRecord()
{
    MP_Params p{};
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    return p;
}

// Runs kernel by name on a fresh copy of source with a fresh copy of record
// per iteration (the copies are not timed), then puts back the start values
// that startEngine changed.
inline void runKernelByName(benchmark::State &state, const char *kernel, const std::vector<uint16_t> &source,
                            const MP_Params &record, int width = kWidth, int height = kHeight)
{
    std::vector<uint16_t> work(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        MP_Params params = record;
        state.ResumeTiming();
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            kernel, width, height, work.data(), work.data(), 6, 6, &params, -1, 0.0f, 1.0f, false, false);
        if (result != 0)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(work.data());
    }
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}

// A copy of source per iteration: the floor the kernels are measured
// against in the same run.
inline void runCopyFloor(benchmark::State &state, const std::vector<uint16_t> &source)
{
    std::vector<uint16_t> work(source.size());
    for (auto _ : state) {
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}

// Runs kernel by name on a copy of source per iteration with manual timing
// of the kernel alone; the copy is timed beside it, and the counters give
// the kernel's time as a multiple of the copy ("x copy") and the copy's
// milliseconds. Puts back the start values that startEngine changed.
inline void runKernelAgainstCopy(benchmark::State &state, const char *kernel, const std::vector<uint16_t> &source,
                                 const MP_Params &record)
{
    std::vector<uint16_t> work(source.size());
    // One untimed run first: the work picture and the engine's scratch picture
    // are touched once, as in a chain where every kernel finds them grown.
    std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
    MP_Params warmUp = record;
    OpenCLManager::getInstance()->executeKernel(kernel, kWidth, kHeight, work.data(), work.data(), 6, 6, &warmUp, -1,
                                                0.0f, 1.0f, false, false);
    double copySeconds = 0.0;
    double kernelSeconds = 0.0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        MP_Params params = record;
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            kernel, kWidth, kHeight, work.data(), work.data(), 6, 6, &params, -1, 0.0f, 1.0f, false, false);
        benchmark::DoNotOptimize(work.data());
        const auto t2 = Clock::now();
        if (result != 0)
            state.SkipWithError("kernel failed");
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        kernelSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.counters["x copy"] = copySeconds > 0.0 ? kernelSeconds / copySeconds : 0.0;
    state.counters["copy ms"] = state.iterations() > 0 ? 1000.0 * copySeconds / (double)state.iterations() : 0.0;
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}

// What a stage costs a loaded machine as much as an idle one: the CPU time of
// every thread of the process and of its ended children (the decoder
// process), and the minor page faults (first touches of fresh pages).
struct Usage
{
    double m_dCpuMs = 0.0;
    double m_dMinorFaults = 0.0;
};

inline Usage usageOf(int who)
{
    struct rusage u{};
    getrusage(who, &u);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return {ms(u.ru_utime) + ms(u.ru_stime), double(u.ru_minflt)};
}

inline Usage usageNow()
{
    const Usage self = usageOf(RUSAGE_SELF);
    const Usage children = usageOf(RUSAGE_CHILDREN);
    return {self.m_dCpuMs + children.m_dCpuMs, self.m_dMinorFaults + children.m_dMinorFaults};
}

// Sums the usage of named stages over the iterations and reports each per
// iteration as "<stage> cpu ms" and "<stage> minflt".
class StageUsage
{
public:
    void Start() { m_Start = usageNow(); }
    // Adds what passed since Start (or the last End) to stage.
    void End(const std::string &stage)
    {
        const Usage now = usageNow();
        Usage &sum = m_Sums[stage];
        sum.m_dCpuMs += now.m_dCpuMs - m_Start.m_dCpuMs;
        sum.m_dMinorFaults += now.m_dMinorFaults - m_Start.m_dMinorFaults;
        m_Start = now;
    }
    // The sums of a stage so far (0 for a stage never ended).
    double CpuMs(const std::string &stage) const
    {
        const auto it = m_Sums.find(stage);
        return it == m_Sums.end() ? 0.0 : it->second.m_dCpuMs;
    }
    double MinorFaults(const std::string &stage) const
    {
        const auto it = m_Sums.find(stage);
        return it == m_Sums.end() ? 0.0 : it->second.m_dMinorFaults;
    }
    void Report(benchmark::State &state) const
    {
        const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
        for (const auto &stage : m_Sums) {
            state.counters[stage.first + " cpu ms"] = stage.second.m_dCpuMs / n;
            state.counters[stage.first + " minflt"] = stage.second.m_dMinorFaults / n;
        }
    }

private:
    Usage m_Start;
    std::map<std::string, Usage> m_Sums;
};

} // namespace benchsupport
