// The window's layout between runs, the dialog folder memory, the bundle's
// keyboard shortcuts and the texture slots filled at start-up.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/base/hdrinfodockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/postprocessing.h"
#include "tests/model/catalogueoperator.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolButton>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Path of the ini file that persistentWindowState writes with true and reads with false; tests
// remove it so that no stored layout leaks into the next window.
QString WindowIni()
{
    return PL_UserDataFolder() + "/window.ini";
}

void WriteWindowIni(const QVariantMap &keys)
{
    // Removing the old file first leaves exactly the given keys in it; the QSettings object writes
    // them out when it is destroyed at the end of this function.
    QFile::remove(WindowIni());
    QSettings settings(WindowIni(), QSettings::IniFormat);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        settings.setValue(it.key(), it.value());
}

// A Contents folder of its own for the next window: settings and textures.
class CContents
{
public:
    // Makes a temporary folder with settings and textures subfolders the contents folder, so that
    // windows built while this object lives read shortcuts and textures from it.
    CContents()
    {
        QDir().mkpath(m_Dir.path() + "/settings");
        QDir().mkpath(m_Dir.path() + "/textures");
        // The presets dock needs a factory preset, or the program ends.
        QFile::copy(QCoreApplication::applicationDirPath() + "/../settings/varnelopp_v2_01_natural.ini",
                    m_Dir.path() + "/settings/varnelopp_v2_01_natural.ini");
        PL_SetContentsFolder(m_Dir.path());
    }
    // Writes data to a path relative to the temporary folder; a failed ASSERT_TRUE here returns
    // only from Write, not from the calling test.
    void Write(const QString &relative, const QByteArray &data)
    {
        QFile file(m_Dir.path() + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

private:
    // The folder and everything written into it are deleted when the object is destroyed.
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(MainWindowTest, ClosingWritesTheThirteenWindowKeys)
{
    QFile::remove(WindowIni());
    W().persistentWindowState(true);
    // allKeys gives no fixed order, so the list is sorted before it is compared with the thirteen
    // expected keys.
    QStringList keys = QSettings(WindowIni(), QSettings::IniFormat).allKeys();
    keys.sort();
    const QStringList expected = {"comparewindowact/checked", "exifact/checked",
                                  "framecoloract/checked",    "histogramact/checked",
                                  "imagepreview/additional/checked", "infoact/checked",
                                  "infodock/height",          "infodock/width",
                                  "presetsdock/height",       "presetsdock/width",
                                  "timelinewindowact/checked", "window/geometry",
                                  "window/state"};
    EXPECT_EQ(keys, expected);
}

TEST_F(MainWindowTest, DefaultLayoutCoversFourFifthsOfTheScreen)
{
    W().restoreDefaultWindowState();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The cast truncates: a 1366 pixel wide screen gives 1092.8, so 1092 is expected.
    EXPECT_EQ(W().width(), static_cast<int>(screen.width() * 0.8));
    EXPECT_EQ(W().height(), static_cast<int>(screen.height() * 0.8));
    EXPECT_FALSE(W().m_pImagePreview->ExtraFunctionsButton()->isChecked());
    EXPECT_TRUE(W().m_pInfoDockWidgetStart->isVisibleTo(&W()));
}

TEST_F(MainWindowTest, StoredWindowStateIsRestoredAndHostileValuesIgnored)
{
    W().restoreDefaultWindowState();
    const QSize presets = W().m_pPresetsDockWidget->size();
    // The state bytes are given with an explicit length of 9, the two control bytes plus
    // "garbage". A width without its height, a text width and a negative height must each leave
    // the dock sizes alone.
    WriteWindowIni({{"window/geometry", QByteArray("not a geometry")},
                    {"window/state", QByteArray("\x01\x02garbage", 9)},
                    {"presetsdock/width", 123}, // without its height
                    {"infodock/width", "wide"},
                    {"infodock/height", -7},
                    {"histogramact/checked", true},
                    {"framecoloract/checked", true},
                    {"imagepreview/additional/checked", true}});
    W().persistentWindowState(false);
    // The presets dock keeps the size of the default layout because its stored height is missing.
    EXPECT_EQ(W().m_pPresetsDockWidget->size(), presets);
    // The boolean keys are still applied even though the geometry, state and sizes around them are
    // rejected.
    EXPECT_TRUE(W().showHistogramAct->isChecked());
    EXPECT_TRUE(W().showHistogramMenuAct->isChecked());
    EXPECT_EQ(W().frameColorAct->text(), QStringLiteral("Rahmenfarbe: Ambient"));
    EXPECT_TRUE(W().m_pImagePreview->ExtraFunctionsButton()->isChecked());
    // Removed so that later tests start without this stored state.
    QFile::remove(WindowIni());
}

TEST_F(MainWindowTest, FolderMemory)
{
    testsupport::TempHome home;
    // Taken after TempHome is set up, so it names the file in the temporary home; reading an unset
    // key must not create it.
    const QString ini = PL_UserDataFolder() + "/lastsaveformat.ini";
    EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")), QString());
    EXPECT_FALSE(QFile::exists(ini));
    // The backslashes become slashes and the file name is dropped: "C:\\pictures\\a.jpg" is stored
    // as "C:/pictures".
    W().pathToFolderSettings(QStringLiteral("C:\\pictures\\a.jpg"), QStringLiteral("lastDialogPath"), true);
    EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")), QStringLiteral("C:/pictures"));
    W().pathToFolderSettings(QStringLiteral("plain"), QStringLiteral("lastDialogPath"), true);
    // A path with no folder part is stored as it stands.
    EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")), QStringLiteral("plain"));
}

// A path too long to name a folder (typed into a file dialog) is not kept:
// the folder kept before stays, and the file stays small enough to be read.
TEST_F(MainWindowTest, AFolderPathTooLongForTheSystemIsNotKept)
{
    testsupport::TempHome home;
    const struct
    {
        const char *what;
        QString folder;
        bool kept;
    } cases[] = {
        {"the longest path the system opens", QLatin1Char('/') + QString(PATH_MAX - 2, QLatin1Char('a')), true},
        {"one byte more", QLatin1Char('/') + QString(PATH_MAX - 1, QLatin1Char('b')), false},
        {"control characters beyond the file's limit", QLatin1Char('/') + QString(300000, QChar(0x10)), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round first stores "/pictures", so a refused path shows up as that folder
        // remaining.
        W().pathToFolderSettings(QStringLiteral("/pictures/a.jpg"), QStringLiteral("lastDialogPath"), true);
        W().pathToFolderSettings(c.folder + QStringLiteral("/x.png"), QStringLiteral("lastDialogPath"), true);
        EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")),
                  c.kept ? c.folder : QStringLiteral("/pictures"));
    }
}

TEST_F(MainWindowTest, ShortcutsComeOnlyFromTheBundlesFile)
{
    // The fixture's window is destroyed first so that the next window is built only after the
    // contents folder has changed.
    m_pWindow.reset();
    {
        CContents contents; // no shortcuts.ini
        m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
        EXPECT_TRUE(W().exitAct->shortcut().isEmpty());
        EXPECT_TRUE(W().helpAct->shortcut().isEmpty());
        EXPECT_EQ(W().m_pZoomInShortcut, nullptr);
        // The window goes before the scope ends, while its contents folder still exists.
        m_pWindow.reset();
    }
    CContents contents;
    // Only exitAct and zoomIn are expected to take effect; printResultImageAct must stay empty
    // despite its line, and zoomOut, which has no line, must stay null.
    contents.Write("settings/shortcuts.ini", "[Menu]\nexitAct=Ctrl+Q\nprintResultImageAct=Ctrl+P\n"
                                             "[Other]\nzoomIn=Ctrl+I\n");
    m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
    EXPECT_EQ(W().exitAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(W().saveProjectAct->shortcut().isEmpty());
    EXPECT_TRUE(W().printResultImageAct->shortcut().isEmpty());
    ASSERT_NE(W().m_pZoomInShortcut, nullptr);
    EXPECT_EQ(W().m_pZoomInShortcut->parent(), &W());
    EXPECT_EQ(W().m_pZoomOutShortcut, nullptr);
}

TEST_F(MainWindowTest, TextureMemoryCountsTheNeededSlots)
{
    // Textures an earlier test in this process had loaded on demand (an
    // aperture) would count too.
    MP_UI_FreeTexturesData();
    // Marks slots 4 to 39 as needed, all except 32, so the logged total is fixed at 76.1422 MB.
    for (int slot = 4; slot <= 39; ++slot)
        MP_UI_SetTextureNeeded(slot, slot != 32);
    testsupport::LogCapture log;
    W().LoadAllTextures();
    EXPECT_TRUE(log.contains("Texture Memory: 76.1422 MB")) << log.text();
    EXPECT_EQ(MP_texturePointer[40], nullptr);
    // The needed marks are cleared so that later tests start from the default set.
    for (int slot = 4; slot <= 39; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
}

TEST_F(MainWindowTest, ShortTextureFileFillsWhatItHasAndZerosTheRest)
{
    CContents contents;
    // 993 * 993 * 6 = 5,916,294 bytes; the first file is 100 bytes longer than the slot.
    const size_t full = 993u * 993u * 6u;
    // More than the slot holds first, then half of it over the same slot.
    contents.Write("textures/2d_structure.dat", QByteArray(static_cast<int>(full + 100), '\x11'));
    W().LoadTexture(QStringLiteral("2d_structure.dat"), 2, 993, 993, 6, 0);
    ASSERT_NE(MP_UI_GetTexturePointer(2), nullptr);
    EXPECT_EQ(reinterpret_cast<const unsigned char *>(MP_UI_GetTexturePointer(2))[full - 1], 0x11);
    // The half file holds 2,958,147 bytes; reloading the same slot must zero the tail rather than
    // keep the earlier 0x11 bytes.
    contents.Write("textures/2d_structure.dat", QByteArray(static_cast<int>(full / 2), '\x22'));
    W().LoadTexture(QStringLiteral("2d_structure.dat"), 2, 993, 993, 6, 0);
    const auto *bytes = reinterpret_cast<const unsigned char *>(MP_UI_GetTexturePointer(2));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[full / 2 - 1], 0x22);
    EXPECT_EQ(bytes[full / 2], 0);
    EXPECT_EQ(bytes[full - 1], 0);
}

TEST_F(MainWindowTest, MergeReadsTheOperatorDocksCompression)
{
    // Without any slider move the hooks report 0.5; after SetValueF they report 0.9, so the value
    // is read from the dock on every call.
    EXPECT_FLOAT_EQ(IDocumentHooks::Current().GetCompressionValue(), 0.5f);
    W().m_pHDROperatorDock->m_pSigmoidSlider->SetValueF(0.9f);
    EXPECT_FLOAT_EQ(IDocumentHooks::Current().GetCompressionValue(), 0.9f);
}

// At start-up only the needed slots are read; the first run of an operator
// reads the one texture it uses, and no other.
TEST_F(MainWindowTest, ABokehRunReadsOnlyTheApertureItUses)
{
    MP_UI_FreeTexturesData();
    testsupport::LogCapture log;
    W().LoadAllTextures();
    const double startUp = MP_UI_GetTextureMemory();
    // The log line gives the memory in megabytes, bytes divided by 1048576, printed with %g.
    EXPECT_TRUE(log.contains(QString::asprintf("Texture Memory: %g MB", startUp / 1048576.0).toStdString()));
    std::vector<bool> loaded(MP_TEXTURE_SLOTS);
    for (int slot = 0; slot < MP_TEXTURE_SLOTS; ++slot)
        loaded[slot] = MP_texturePointer[slot] != nullptr;
    ASSERT_FALSE(loaded[68]);

    std::vector<uint16_t> picture(37 * 23 * 3, 20000);
    // A single bright green value on a flat grey picture of 37 by 23: pixel x 18, y 11 is at index
    // (11 * 37 + 18) * 3 + 1 = 1276.
    picture[(11 * 37 + 18) * 3 + 1] = 65535;
    CPostProcessing::InitBuffer(picture.data(), QSize(37, 23), QSize(), true);
    CPostProcessing chain;
    chain.m_vecOperators = {modeltest::catalogueOperator("MP_calcPixelBokehBlur", SOperator::SMOOTH)};
    chain.Process(37, 23, true);

    // Only slot 68 may change after the run; every other slot must keep its state from start-up.
    loaded[68] = true;
    for (int slot = 0; slot < MP_TEXTURE_SLOTS; ++slot)
        EXPECT_EQ(MP_texturePointer[slot] != nullptr, loaded[slot]) << slot;
    // The total grows by one 96 by 96 by 6 texture, 55,296 bytes.
    EXPECT_EQ(MP_UI_GetTextureMemory(), startUp + 96.0 * 96.0 * 6.0);
    CPostProcessing::DeleteBuffer();
}
