#pragma once
// Helpers the model tests share: fakes of the loading parameters and of the
// progress service, a recording of kernel runs, a fixture that puts every
// process-wide setting the model touches back, and small FreeImage pictures.

#include "model/documenthooks.h"
#include "model/exposureseries.h"
#include "model/importsettings.h"
#include "model/modelmemory.h"
#include "model/options.h"
#include "model/picturefile.h"
#include "model/progressreport.h"
#include "model/project.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/openclmanager.h"

#include "tests/support/testsupport.h"

#include <FreeImage.h>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace modeltest {

struct BitmapDeleter
{
    void operator()(FIBITMAP *b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// A bitmap of the decoder (the loader's show their pixels in place).
struct DecodedDeleter
{
    void operator()(FIBITMAP *b) const { CPictureFile::Unload(b); }
};
using DecodedBitmap = std::unique_ptr<FIBITMAP, DecodedDeleter>;

// Loading parameters set field by field; the rest as after the window's reset.
class FakeImportSettings : public CDefaultImportSettings
{
public:
    bool IsGroupChecked(EImportGroup group) const override { return m_Groups.count(group) > 0; }
    bool IsBoxChecked(EImportBox box) const override
    {
        auto it = m_Boxes.find(box);
        return it != m_Boxes.end() ? it->second : CDefaultImportSettings::IsBoxChecked(box);
    }
    float GetSliderValueF(EImportSlider slider) const override
    {
        auto it = m_Sliders.find(slider);
        return it != m_Sliders.end() ? it->second : CDefaultImportSettings::GetSliderValueF(slider);
    }
    int GetColorSpaceIndex() const override { return m_iColorSpace; }
    float GetColorTemperature() const override { return m_fTemperature; }
    double GetScalingPercent() const override { return m_dPercent; }
    int GetScalingMethod() const override { return m_iMethod; }
    int GetDenoiseQualityByCheckdState() const override { return m_iDenoiseQuality; }

    std::set<EImportGroup> m_Groups;
    std::map<EImportBox, bool> m_Boxes;
    std::map<EImportSlider, float> m_Sliders;
    int m_iColorSpace = 1;
    float m_fTemperature = -1.0f;
    double m_dPercent = 100.0;
    int m_iMethod = 4;
    int m_iDenoiseQuality = 0;
};

// The process's mappings of decoder answers, as the kernel lists them: each
// answer is a memory file named "varnelo-decoder". A counter the program
// keeps could forget a mapping it never gave back; this list cannot.
inline int decoderAnswerMappings()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        count += line.find("memfd:varnelo-decoder") != std::string::npos ? 1 : 0;
    return count;
}

// Everything the model reported, in order, from any thread.
class RecordingReporter : public IProgressReporter
{
public:
    struct Event
    {
        std::string kind; // "open", "title", "text", "progress"
        unsigned int category = 0;
        QString text;
        unsigned int level = 0;
        float progress = -1.0f;
    };

    void OpenCategory(unsigned int category, bool) override { add({"open", category, {}, 0, -1.0f}); }
    void SetTitle(const QString &title) override { add({"title", 0, title, 0, -1.0f}); }
    void AddMessage(unsigned int category, const QString &text, unsigned int level) override
    {
        add({"text", category, text, level, -1.0f});
    }
    void AddMessage(unsigned int category, const QString &text, unsigned int level, float progress) override
    {
        add({"text", category, text, level, progress});
    }
    void AddMessage(unsigned int category, float progress) override { add({"progress", category, {}, 0, progress}); }

    std::vector<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // The texts of the messages, as "category/level text".
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Event &e : events()) {
            if (e.kind == "text")
                out.push_back(std::to_string(e.category) + "/" + std::to_string(e.level) + " " + e.text.toStdString());
        }
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    void add(Event e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(e));
    }
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Kernel runs seen by the execution manager, with the panorama mode at the
// time of each run. The runs themselves are stopped with stoppedResult.
class KernelRecorder
{
public:
    struct Run
    {
        MP_KernelCall call;
        int panoramaMode = 0;
    };

    explicit KernelRecorder(int32_t stoppedResult = 0)
    {
        OpenCLManager::setKernelCallObserver(
            [this](const MP_KernelCall &call) {
                m_Runs.push_back({call, MP_UI_GetPanoramaMode()});
                return false;
            },
            stoppedResult);
    }
    ~KernelRecorder() { OpenCLManager::setKernelCallObserver(nullptr); }
    KernelRecorder(const KernelRecorder &) = delete;
    KernelRecorder &operator=(const KernelRecorder &) = delete;

    const std::vector<Run> &runs() const { return m_Runs; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Run &r : m_Runs)
            out.push_back(r.call.name);
        return out;
    }

private:
    std::vector<Run> m_Runs;
};

// The engine once per process; every test starts from the options, loading
// parameters, reporter and seams of a fresh program and leaves them so.
class ModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static bool s_bEngine = false;
        if (!s_bEngine) {
            MP_UI_Init("/tmp/textures/", 3);
            s_bEngine = true;
        }
    }
    void SetUp() override
    {
        COptions::getInstance()->m_bPreviewMode = true;
        MP_UI_SetPreviewSize(1.0f);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetCalcForceMode(1);
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetHDRGammaValue(2.2f);
        MP_UI_SetLuminanzConv(2);
        IImportSettings::SetCurrent(&m_Settings);
        CProgressReport::SetReporter(&m_Reporter);
        ResetDocument();
        m_iDecoderMappings = decoderAnswerMappings();
    }
    void TearDown() override
    {
        // Every decoded bitmap that showed the decoder's answer in place
        // gave the answer back, its mapping too.
        EXPECT_EQ(CPictureFile::BitmapsInPlace(), 0);
        EXPECT_EQ(decoderAnswerMappings(), m_iDecoderMappings);
        IImportSettings::SetCurrent(nullptr);
        CProgressReport::SetReporter(nullptr);
        CModelMemory::SetFailureSeam({});
        OpenCLManager::setKernelCallObserver(nullptr);
        COptions::getInstance()->m_bPreviewMode = true;
        ResetDocument();
    }

    // No series, no project participants, the main window's start state.
    static void ResetDocument()
    {
        std::fill(std::begin(IProject::s_ppPtr), std::end(IProject::s_ppPtr), nullptr);
        IProject::s_bSaving = false;
        IProject::s_bLoading = false;
        g_pExposureSeries = nullptr;
        IDocumentHooks::SetCurrent(nullptr);
    }

    FakeImportSettings m_Settings;
    RecordingReporter m_Reporter;
    int m_iDecoderMappings = 0;
};

// A 24-bit bitmap whose pixel (x, y), y counted from the top, has the three
// different bytes of rgb(x, y).
template <typename Rgb> Bitmap makeBitmap24(int width, int height, Rgb rgb)
{
    Bitmap bitmap(FreeImage_Allocate(width, height, 24));
    for (int y = 0; y < height; ++y) {
        BYTE *line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto [r, g, b] = rgb(x, y);
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(r);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(g);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(b);
        }
    }
    return bitmap;
}

// Channel bytes that differ per pixel and per channel.
inline Bitmap makePatternBitmap(int width, int height)
{
    return makeBitmap24(width, height, [](int x, int y) {
        return std::tuple<int, int, int>((x * 7 + y * 3) & 255, (x * 5 + y * 11 + 60) & 255, (x * 13 + y + 120) & 255);
    });
}

// A picture with zeroed buffers and weight maps of the given sizes.
inline std::unique_ptr<CExposure> makeExposure(int width, int height, int previewWidth, int previewHeight)
{
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = width;
    e->m_iHeight = height;
    e->m_iPreviewWidth = previewWidth;
    e->m_iPreviewHeight = previewHeight;
    EXPECT_TRUE(e->CreateBuffer());
    return e;
}

inline QString fixture(const char *name)
{
    return testsupport::testDataFolder() + QStringLiteral("/") + QString::fromLatin1(name);
}

// Writes the bitmap as a file of the format into the folder.
inline QString saveBitmap(const QTemporaryDir &dir, const char *name, FIBITMAP *bitmap, FREE_IMAGE_FORMAT format,
                          int flags = 0)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(FreeImage_Save(format, bitmap, path.toUtf8().constData(), flags)) << name;
    return path;
}

} // namespace modeltest
