// The factory presets of the bundle: each reads as a chain of offered
// operators of its category, and each of its operators changes a picture.

#include "tests/model/test_postprocessing_support.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QTranslator>

using namespace modeltest;

namespace {

using FactoryPresets = ChainTest;

QStringList FactoryFiles()
{
    // Collects the preset files in the contents folder's settings subfolder that match the
    // versioned name pattern, as full paths sorted by name; if none match, the list is empty and
    // the size check in the test fails.
    const QDir folder(PL_ContentsFolder() + QStringLiteral("/settings"));
    QStringList paths;
    for (const QString &name : folder.entryList({QStringLiteral("varnelopp_v2_*.ini")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

// The kernels the post-processing dock offers: visible, version at most 2.
QSet<QString> OfferedKernels()
{
    // The operator list comes from the Qt resource system, so it is the list built into the
    // binary.
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    document.setContent(&file);
    QSet<QString> kernels;
    const QDomNodeList operators = document.elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < operators.count(); ++i) {
        const QDomElement op = operators.at(i).toElement();
        // A missing version attribute converts to 0 and counts as offered; a missing kernel
        // attribute would insert an empty name.
        if (op.attribute("visible") == "1" && op.attribute("version").toInt() <= 2)
            kernels.insert(op.attribute("kernel"));
    }
    return kernels;
}

} // namespace

TEST_F(FactoryPresets, EveryPresetIsAChainOfOfferedOperatorsThatChangeThePicture)
{
    const QStringList files = FactoryFiles();
    // Six is the number of categories the final check expects, so fewer files could not cover them
    // all.
    ASSERT_GE(files.size(), 6);
    const QSet<QString> offered = OfferedKernels();
    QSet<QString> categories;
    // The stamps go into a set, so the size comparison at the end shows that each preset has its
    // own stamp.
    QSet<unsigned> stamps;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        CPostProcessing preset;
        preset.SetSettingsPath(path);
        // If FromSettings fails, this preset's checks stop, since the operator loop would have
        // nothing to look at.
        ASSERT_TRUE(preset.FromSettings());
        EXPECT_FALSE(preset.m_strDisplayName.isEmpty());
        categories.insert(preset.m_strCategory);
        stamps.insert(preset.m_uiTimeStamp);
        ASSERT_FALSE(preset.m_vecOperators.isEmpty());
        for (const SOperator &op : preset.m_vecOperators) {
            SCOPED_TRACE(op.m_strKernel.toStdString());
            EXPECT_TRUE(offered.contains(op.m_strKernel));
            EXPECT_TRUE(op.m_bActive);
            // The operator alone, in preview mode, on a small picture.
            CPostProcessing single;
            // The chain holds only this operator, so any change in the output comes from it alone.
            single.m_vecOperators.append(op);
            // The source is built again for each operator, so every run starts from the same
            // pixels.
            const std::vector<uint16_t> source = patternPicture(37, 23);
            // InitBuffer takes a non-const pointer, and the cast lets the const vector feed it;
            // the output is then read from the static preview buffer.
            CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(37, 23), QSize(), true);
            single.Process(37, 23, true);
            const uint16_t *out = CPostProcessing::_s_pusPreviewBuffer;
            // Compares the 37 × 23 source values with the same count in the buffer; a single
            // differing value is enough to pass.
            EXPECT_FALSE(std::equal(source.begin(), source.end(), out));
        }
    }
    // Set equality also fails on an extra category, so a preset with a new or misspelled category
    // is caught here.
    EXPECT_EQ(categories, (QSet<QString>{"natural", "surreal", "landscape", "architecture", "portrait", "artistic"}));
    EXPECT_EQ(stamps.size(), files.size());
}

TEST_F(FactoryPresets, NamesAndCategoriesHaveTheirTranslations)
{
    // Categories must be translated in both English and German; display names are required only in
    // English.
    for (const char *locale : {"en", "de"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(PL_ContentsFolder() + QStringLiteral("/translations/hdrquendra_") +
                                    QLatin1String(locale)));
        for (const QString &path : FactoryFiles()) {
            CPostProcessing preset;
            preset.SetSettingsPath(path);
            // The result of FromSettings is not checked here; the first test asserts it.
            preset.FromSettings();
            // The Latin-1 category is the source text looked up in context PPPresetCategory; an
            // empty translation means the file has no entry for it.
            EXPECT_FALSE(translator.translate("PPPresetCategory", preset.m_strCategory.toLatin1().constData()).isEmpty())
                << locale << " " << preset.m_strCategory.toStdString();
            if (QLatin1String(locale) == QLatin1String("en"))
                EXPECT_FALSE(translator.translate("PPPreset", preset.m_strDisplayName.toLatin1().constData()).isEmpty())
                    << preset.m_strDisplayName.toStdString();
        }
    }
}
