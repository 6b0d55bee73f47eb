// Handing the result to another program and printing it, through one main
// window shared by the suite: the family applications in the selector and
// the remembered choice, the hand-over folder and what reaches the started
// program, and the printed page.

#include "tests/gui/main/documenttest.h"

#include "gui/main/hdrhandoverseams.h"
#include "gui/main/hdroptionswindow.h"

#include <FreeImage.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QWidgetAction>

#include <sys/stat.h>

namespace {

using CEnvironment = testsupport::ScopedEnvironment;

// One call of the opener seam: the identifier and the file list it received.
struct SOpened
{
    QString m_strIdentifier;
    QStringList m_lFiles;
};

// The suite's home, temporary and runtime folders and its one window.
struct SHandOverWorld
{
    // Members are built in declaration order, so m_Dir exists before the two overrides whose
    // values name folders inside it. TMPDIR and XDG_RUNTIME_DIR point to tmp and run there, where
    // SendToFolder and the linked-folder test find the hand-over folders.
    testsupport::TempHome m_Home;
    QTemporaryDir m_Dir;
    CEnvironment m_Temp{"TMPDIR", (m_Dir.path() + QStringLiteral("/tmp")).toLocal8Bit()};
    CEnvironment m_Runtime{"XDG_RUNTIME_DIR", (m_Dir.path() + QStringLiteral("/run")).toLocal8Bit()};
    // Log lines written while the window is built.
    QStringList m_StartLog;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

// One HDRMainWindow is built per suite and shared by every test, so a loaded document and the
// selector's state carry over. Load skips reloading the same picture, and TearDown restores the
// stored choice.
class SendAndPrint : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The world comes first because its m_Dir gives every path below. tmp and run are created
        // because the environment already points there.
        s_pWorld = new SHandOverWorld;
        const QString dir = s_pWorld->m_Dir.path();
        QDir().mkpath(dir + QStringLiteral("/tmp"));
        QDir().mkpath(dir + QStringLiteral("/run"));
        // The user data folder holds selectedexternal.ini and statistic.ini.
        QDir().mkpath(PL_UserDataFolder());
        // (file, family, version, display name, identifier, installed)
        const struct
        {
            const char *file;
            int family;
            int version;
            const char *name;
            const char *application;
            bool installed;
        } files[] = {
            {"alpha.ini", 1, 1, "Alpha", "org.example.Alpha", true},
            {"beta.ini", 1, 3, "Beta", "org\\example\\Beta", true},
            {"gamma.ini", 0, 0, "Gamma", "org.example.Gamma", true},
            {"self.ini", 1, 2, "Self", "org.example.Self", true},
            {"five.ini", 1, 5, "Five", "org.example.Five", true},
            {"huge.ini", 2000000000, 1, "Huge", "org.example.Huge", false},
        };
        // One ini file per entry in the family folder, all with the apps folder as Path. Only
        // installed entries get an apps/<name> folder. Huge's family value is near the top of int.
        for (const auto &f : files) {
            QSettings ini(PL_FamilyFolder() + QLatin1Char('/') + QLatin1String(f.file), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Path"), dir + QStringLiteral("/apps"));
            ini.setValue(QStringLiteral("Display_Name"), QLatin1String(f.name));
            ini.setValue(QStringLiteral("Application"), QLatin1String(f.application));
            ini.setValue(QStringLiteral("Version_Family"), f.family);
            ini.setValue(QStringLiteral("Version_Version"), f.version);
            if (f.installed)
                QDir().mkpath(dir + QStringLiteral("/apps/") + QLatin1String(f.name));
        }
        // Alpha is the stored choice at start, the one TearDown restores.
        QSettings(SelectedIni(), QSettings::IniFormat).setValue(QStringLiteral("Selected"), QStringLiteral("Alpha"));

        const QByteArray textures = (PL_ContentsFolder() + QStringLiteral("/textures/")).toLocal8Bit();
        // The engine is set up before the window is built.
        MP_UI_Init(textures.constData(), 2);
        // The sink uses s_pWorld, which is already set. It is removed right after construction so
        // later lines go to each test's m_Logged.
        PL_SetLogSink([](const std::string &line) { s_pWorld->m_StartLog << QString::fromStdString(line); });
        s_pWorld->m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
        PL_SetLogSink(nullptr);
        s_pWorld->m_pWindow->show();
    }
    static void TearDownTestSuite()
    {
        // The window goes first, while the engine and the options still exist. The engine's modes
        // and preview size are reset before release.
        s_pWorld->m_pWindow.reset();
        MP_UI_SetAnimMode(0);
        MP_UI_SetIsCalculatingMode(0);
        MP_UI_SetPreviewSize(1.0f);
        MP_UI_Release();
        COptions::destroy();
        // The world is deleted last, along with the folders and overrides it holds.
        delete s_pWorld;
        s_pWorld = nullptr;
    }

    void SetUp() override
    {
        // Every test starts with a recording opener, so nothing is started unless a test sets the
        // seam to nullptr.
        HDRHandOverSeams::s_Opener = [this](const QString &identifier, const QStringList &files) {
            m_Opened.push_back({identifier, files});
            return true;
        };
        PL_SetLogSink([this](const std::string &line) { m_Logged << QString::fromStdString(line); });
    }
    void TearDown() override
    {
        HDRHandOverSeams::s_Opener = nullptr;
        HDRHandOverSeams::s_PrintDialog = nullptr;
        // The scratch buffer is made available again even when a test stopped before resetting it.
        MP_SetScratchBufferUnavailable(false);
        PL_SetLogSink(nullptr);
        // The window is shared by the suite: the next test finds the stored
        // choice of the start again, whatever this one selected.
        QSettings(SelectedIni(), QSettings::IniFormat).setValue(QStringLiteral("Selected"), QStringLiteral("Alpha"));
        // Reloading applies the restored choice to the window's selector.
        W().LoadSelectedQuendraVersionFromIni();
    }

    static HDRMainWindow &W() { return *s_pWorld->m_pWindow; }
    static QString Dir() { return s_pWorld->m_Dir.path(); }
    static QString SelectedIni() { return PL_UserDataFolder() + QStringLiteral("/selectedexternal.ini"); }
    // Ends with a slash, so file names are appended directly.
    static QString SendToFolder() { return Dir() + QStringLiteral("/tmp/VarneloExport/"); }
    // A missing counter reads as 0.
    static int Counted(const char *key)
    {
        return QSettings(PL_UserDataFolder() + QStringLiteral("/statistic.ini"), QSettings::IniFormat)
            .value(QLatin1String(key))
            .toInt();
    }

    // A picture whose three channels differ, loaded as the document.
    static void Load(const QString &name, int width = 37, int height = 23)
    {
        // The channels differ at every pixel; for example, pixel (2, 1) is 46, 94, 197.
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(40 + x * 3 % 200, 90 + y * 4 % 150, 200 - (x + y) % 180));
        QDir().mkpath(Dir() + QStringLiteral("/pictures"));
        const QString path = Dir() + QStringLiteral("/pictures/") + name;
        // The same picture again is the document already open.
        const QString key = name + QString::asprintf(" %dx%d", width, height);
        // The same name and size with a series loaded means the picture is already open, so it
        // returns without saving or loading.
        if (W().m_pExposureSeries && key == s_strLoaded)
            return;
        ASSERT_TRUE(image.save(path, "PNG"));
        s_strLoaded = key;
        // newProject comes first, with its dialogs answered, so the load replaces the document.
        CDialogAnswerer answerer;
        W().newProject();
        W().loadImage(path);
        ASSERT_NE(W().m_pExposureSeries, nullptr);
    }

    // The result's size: the series' working size.
    static QSize ResultSize() { return QSize(W().m_pExposureSeries->CurrentWidth(), W().m_pExposureSeries->CurrentHeight()); }

    static QStringList FilesIn(const QString &folder)
    {
        // Sorted by name, and including folders and system entries such as links, so a leftover
        // folder or link in a picture's place also shows.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }

    std::vector<SOpened> m_Opened;
    QStringList m_Logged;
    static SHandOverWorld *s_pWorld;
    static QString s_strLoaded;
};

SHandOverWorld *SendAndPrint::s_pWorld = nullptr;
QString SendAndPrint::s_strLoaded;

// The size of a 16-bit TIFF, or 0 x 0 when it is none.
QSize Tiff16Size(const QString &path)
{
    // Read as TIFF explicitly. Any other type, or an unreadable file, gives a default QSize, which
    // never equals a loaded result's size.
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bitmap)
        return QSize();
    const QSize size = FreeImage_GetImageType(bitmap) == FIT_RGB16
                           ? QSize(static_cast<int>(FreeImage_GetWidth(bitmap)),
                                   static_cast<int>(FreeImage_GetHeight(bitmap)))
                           : QSize();
    FreeImage_Unload(bitmap);
    return size;
}

} // namespace

TEST_F(SendAndPrint, TheSelectorListsTheFamilyInOrderAndRemembersTheChoice)
{
    // The selector's entries, in display order.
    QComboBox *combo = W().m_pQuendraComboBox;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // Family 0 first, then family 1 newest version first; this program,
    // version 5 and an application not installed are left out.
    EXPECT_EQ(items, QStringList({"Gamma", "Beta", "Alpha"}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(W().m_lQuendraApplications,
              QStringList({"org.example.Gamma", "org\\example\\Beta", "org.example.Alpha"}));

    // 61 underscores bracket the start-up listing. Its first occurrence is found and the lines
    // from there are compared.
    const QString rule(61, QLatin1Char('_'));
    const QStringList listing{rule, "Looking for installed Quendra products", "Gamma", "Beta", "Alpha", rule};
    const qsizetype start = s_pWorld->m_StartLog.indexOf(rule);
    ASSERT_GE(start, 0);
    EXPECT_EQ(s_pWorld->m_StartLog.mid(start, listing.size()), listing);

    // The document's tool bar offers the hand-over with the selector.
    W().setupToolBar(true);
    // setupToolBar(true) fills the document tool bar with the hand-over action.
    EXPECT_TRUE(W().toolBar->actions().contains(W().sendResultImageToQuendraAct));
    const QList<QAction *> bar = W().toolBar->actions();
    // The selector sits on the bar inside a QWidgetAction.
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [combo](QAction *action) {
        auto *holder = qobject_cast<QWidgetAction *>(action);
        return holder && holder->defaultWidget() == combo;
    }));

    // A choice is stored; a stored name no entry has changes nothing.
    combo->setCurrentIndex(0);
    // Index 0 is Gamma, and the choice is written straight through to selectedexternal.ini.
    EXPECT_EQ(QSettings(SelectedIni(), QSettings::IniFormat).value("Selected").toString(), QStringLiteral("Gamma"));
    // A name that no entry has leaves index 0, while Beta moves the selector to index 1.
    QSettings(SelectedIni(), QSettings::IniFormat).setValue(QStringLiteral("Selected"), QStringLiteral("Gone"));
    W().LoadSelectedQuendraVersionFromIni();
    EXPECT_EQ(combo->currentIndex(), 0);
    QSettings(SelectedIni(), QSettings::IniFormat).setValue(QStringLiteral("Selected"), QStringLiteral("Beta"));
    W().LoadSelectedQuendraVersionFromIni();
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(SendAndPrint, TwoHandOversLeaveOnlyTheLatestPictureAndCountEach)
{
    // Leftovers: two TIFF names and one JPEG.
    QDir().mkpath(SendToFolder());
    for (const char *name : {"old.tif", "older.tiff", "keep.jpg"})
        QFile(SendToFolder() + QLatin1String(name)).open(QIODevice::WriteOnly);
    const int exported = Counted("m_iImagesExported");
    const int saved = Counted("m_iImagesSaved");

    // Index 1 is Beta, whose identifier contains backslashes.
    W().m_pQuendraComboBox->setCurrentIndex(1);
    Load(QStringLiteral("Herbstlaub.png"));
    W().sendResultImageToQuendra();
    Load(QStringLiteral("Winter.png"));
    W().sendResultImageToQuendra();

    // Each hand-over removes the folder's .tif and .tiff files, so only the latest picture and the
    // JPEG remain.
    EXPECT_EQ(FilesIn(SendToFolder()), QStringList({"Winter.tiff", "keep.jpg"}));
    EXPECT_EQ(Tiff16Size(SendToFolder() + QStringLiteral("Winter.tiff")), ResultSize());
    // Removals are logged with their full paths.
    EXPECT_TRUE(m_Logged.contains(QStringLiteral("Remove File: ") + SendToFolder() + QStringLiteral("Herbstlaub.tiff")));
    EXPECT_TRUE(m_Logged.contains(QStringLiteral("Remove File: ") + SendToFolder() + QStringLiteral("old.tif")));
    ASSERT_EQ(m_Opened.size(), 2u);
    // Backslashes of the identifier become slashes; the picture is one argument.
    EXPECT_EQ(m_Opened[0].m_strIdentifier, QStringLiteral("org/example/Beta"));
    EXPECT_EQ(m_Opened[0].m_lFiles, QStringList{SendToFolder() + QStringLiteral("Herbstlaub.tiff")});
    EXPECT_EQ(m_Opened[1].m_lFiles, QStringList{SendToFolder() + QStringLiteral("Winter.tiff")});
    // Each hand-over counts once as exported and once as saved.
    EXPECT_EQ(Counted("m_iImagesExported"), exported + 2);
    EXPECT_EQ(Counted("m_iImagesSaved"), saved + 2);
}

TEST_F(SendAndPrint, ALinkedHandOverFolderIsLeftAloneAndTheUsersOwnFolderTakesThePicture)
{
    // A folder outside the hand-over path, holding one file, that must stay as it is.
    const QString victim = Dir() + QStringLiteral("/victim");
    QDir().mkpath(victim);
    QFile(victim + QStringLiteral("/a.tif")).open(QIODevice::WriteOnly);
    QDir(SendToFolder()).removeRecursively();
    // The hand-over folder under tmp is replaced by a link to victim.
    ASSERT_TRUE(QFile::link(victim, Dir() + QStringLiteral("/tmp/VarneloExport")));

    Load(QStringLiteral("Herbstlaub.png"));
    W().sendResultImageToQuendra();

    // victim still holds only its own file.
    EXPECT_EQ(FilesIn(victim), QStringList{"a.tif"});
    const QString own = Dir() + QStringLiteral("/run/VarneloExport/Herbstlaub.tiff");
    EXPECT_EQ(Tiff16Size(own), ResultSize());
    ASSERT_EQ(m_Opened.size(), 1u);
    EXPECT_EQ(m_Opened[0].m_lFiles, QStringList{own});
    struct stat info = {};
    // lstat looks at the run folder itself, not through a link. It must have mode 0700, open to
    // its owner only.
    ASSERT_EQ(::lstat(QFile::encodeName(Dir() + QStringLiteral("/run/VarneloExport")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The link is removed so later tests use the tmp folder again.
    QFile::remove(Dir() + QStringLiteral("/tmp/VarneloExport"));
}

TEST_F(SendAndPrint, AnEditorThatCannotBeStartedIsNamedInAWarningAndNoNameReachesAShell)
{
    // With the seam cleared, the program's own start path runs.
    HDRHandOverSeams::s_Opener = nullptr;
    // A desktop entry that would paste the name into a shell's text is refused.
    const CEnvironment dataHome("XDG_DATA_HOME", (Dir() + QStringLiteral("/share")).toLocal8Bit());
    QDir().mkpath(Dir() + QStringLiteral("/share/applications"));
    {
        QFile entry(Dir() + QStringLiteral("/share/applications/org.example.Shell.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nExec=sh -c \"true %f\"\n");
    }
    // The cases: editors and names with shell syntax, a desktop entry that runs sh, a path whose
    // backslashes show as slashes, a folder, and an empty name. Each must fail with a warning that
    // names the editor.
    const struct
    {
        QString picture;
        QString editor;
        QString named; // as the warning names it
    } cases[] = {
        {"a\"$(touch x)\" `touch x`.png", "vi\"$(touch x)\"", "vi\"$(touch x)\""},
        {"$(touch x).png", "org.example.Shell", "org.example.Shell"},
        {"Grüße <1> & Co.png", "C:\\Programme\\Bearbeiter.exe", "C:/Programme/Bearbeiter.exe"},
        // A folder is no program.
        {"Herbstlaub.png", Dir(), Dir()},
        {"Herbstlaub.png", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.toStdString() + " / " + c.editor.toStdString());
        Load(c.picture);
        // The free external editor slot is set for each case; sendResultImageTo uses it.
        W().m_pOptionsWindow->m_pExternalEdits[HDROptionsWindow::EXTERNAL_FREE]->setText(c.editor);
        CDialogAnswerer answerer;
        W().sendResultImageTo();
        // Exactly one dialog text, the start warning.
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{c.named + QStringLiteral(": App konnte nicht gestartet werden.")});
        // The picture stays in the folder.
        const QString saved = SendToFolder() + QFileInfo(c.picture).completeBaseName() + QStringLiteral(".tiff");
        // completeBaseName drops only the last suffix, so "$(touch x).png" is saved as "$(touch
        // x).tiff".
        EXPECT_EQ(Tiff16Size(saved), ResultSize());
    }
    // Had any name reached a shell, touch would have created x in one of these folders.
    for (const QString &folder : {QDir::currentPath(), SendToFolder(), Dir() + QStringLiteral("/pictures")})
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/x"))) << folder.toStdString();
}

TEST_F(SendAndPrint, AFailedSaveIsReportedAndTheProgramIsStartedAllTheSame)
{
    Load(QStringLiteral("Herbstlaub.png"));
    // A folder in the picture's place cannot be replaced by the writer.
    const QString blocked = SendToFolder() + QStringLiteral("Herbstlaub.tiff");
    // The folder is cleared first so the blocking folder below is the only thing at that path.
    QDir(SendToFolder()).removeRecursively();
    // The subfolder makes it a non-empty folder, not an empty one that a writer could remove.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    const int exported = Counted("m_iImagesExported");

    CDialogAnswerer answerer;
    W().sendResultImageTo();

    // Exactly one progress log entry, naming the blocked path.
    ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
    EXPECT_TRUE(answerer.m_ProgressLogs[0].contains(blocked)) << answerer.m_ProgressLogs[0].toStdString();
    // The hand-over is counted although the save failed.
    EXPECT_EQ(Counted("m_iImagesExported"), exported + 1);
    ASSERT_EQ(m_Opened.size(), 1u);
    // The opener still receives the path.
    EXPECT_EQ(m_Opened[0].m_lFiles, QStringList{blocked});
    QDir(blocked).removeRecursively();
}

TEST_F(SendAndPrint, WithoutAPictureNothingIsSavedCountedOrStarted)
{
    {
        CDialogAnswerer answerer;
        // newProject, with its own answerer, leaves no series.
        W().newProject();
    }
    ASSERT_EQ(W().m_pExposureSeries, nullptr);
    QDir(SendToFolder()).removeRecursively();
    const int exported = Counted("m_iImagesExported");
    CDialogAnswerer answerer;
    W().sendResultImageTo();
    W().sendResultImageToQuendra();
    EXPECT_TRUE(m_Opened.empty());
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty());
    // The hand-over folder is not even created.
    EXPECT_FALSE(QFileInfo::exists(SendToFolder()));
    EXPECT_EQ(Counted("m_iImagesExported"), exported);
}

namespace {

// What a printed PDF page holds: its size and where each picture lies, in
// points from the page's top left.
struct SPrintedPage
{
    QSizeF m_Size;
    QList<QRectF> m_Pictures;
};

// The numbers and operators of a page's content streams, with the
// transformation in force at each drawn picture.
void CollectPictures(const QByteArray &content, double pageHeight, QList<QRectF> *pictures)
{
    // The stack starts with the identity, and Q never pops this base matrix.
    QList<QTransform> stack{QTransform()};
    QList<double> numbers;
    // simplified turns every run of whitespace into one space, so split yields one token per
    // operand or operator.
    for (const QByteArray &token : content.simplified().split(' ')) {
        bool isNumber = false;
        const double value = token.toDouble(&isNumber);
        if (isNumber) {
            numbers << value;
            continue;
        }
        // q pushes a copy of the current matrix.
        if (token == "q") {
            stack << stack.last();
        } else if (token == "Q" && stack.size() > 1) {
            stack.removeLast();
        } else if (token == "cm" && numbers.size() >= 6) {
            // Uses the last six numbers. The new matrix goes before the one in force, the order in
            // which PDF composes cm.
            const auto n = numbers.mid(numbers.size() - 6);
            stack.last() = QTransform(n[0], n[1], n[2], n[3], n[4], n[5]) * stack.last();
        } else if (token == "Do") {
            // Do draws an XObject over the unit square, so the square's mapped bounds are the
            // picture's place, flipped from PDF's bottom-left origin. For example, after "200 0 0
            // 100 50 600 cm" on a page 842 high, the rect is (50, 142, 200, 100).
            const QRectF onPage = stack.last().mapRect(QRectF(0, 0, 1, 1));
            pictures->append(QRectF(onPage.left(), pageHeight - onPage.bottom(), onPage.width(), onPage.height()));
        }
        // Operands are dropped after each operator. A name such as /Im0 keeps the operands before
        // it.
        if (!token.startsWith('/'))
            numbers.clear();
    }
}

SPrintedPage ReadPrintedPage(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty page, which tests read as nothing printed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    SPrintedPage page;
    // The first MediaBox found, [x0 y0 x1 y1], gives a size of x1 - x0 by y1 - y0.
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    if (!box.hasMatch())
        return {};
    page.m_Size = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                         box.captured(4).toDouble() - box.captured(2).toDouble());
    qsizetype at = 0;
    // Visits each "stream" keyword. Its dictionary is the text from the last "<<" before it.
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        const QByteArray head = pdf.mid(dictionary, at - dictionary);
        // The data starts after the keyword and its end of line, either CR LF or LF.
        qsizetype begin = at + 6;
        if (pdf.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (pdf.at(begin) == '\n')
            ++begin;
        const qsizetype end = pdf.indexOf("endstream", begin);
        // Stops when no endstream follows, or when the match is the tail of an "endstream".
        if (end < 0 || pdf.mid(at - 3, 3) == "end")
            break;
        at = end + 9;
        // Image streams hold pixels, not drawing operators, so they are skipped.
        if (head.contains("/Subtype /Image") || head.contains("/Subtype/Image"))
            continue;
        QByteArray data = pdf.mid(begin, end - begin);
        // Flate streams are inflated; streams with any other filter are passed on as they are.
        if (head.contains("/FlateDecode")) {
            // qUncompress wants the size first; it grows a short guess.
            data.prepend(QByteArray::fromHex("00010000"));
            data = qUncompress(data);
        }
        CollectPictures(data, page.m_Size.height(), &page.m_Pictures);
    }
    return page;
}

// The print dialog answered: what the printer was set to when it opened,
// and the PDF file it prints into when accepted.
struct SPrintProbe
{
    // How many times the dialog opened.
    int m_iCalls = 0;
    // The printer's orientation as it was when the dialog opened.
    QPageLayout::Orientation m_Orientation = QPageLayout::Portrait;
    // Read after the output file is set.
    QRectF m_PaintRect; // points
};

} // namespace

TEST_F(SendAndPrint, TheResultIsPrintedOnAPageOfItsOrientationWithinTheMargins)
{
    const struct
    {
        int width;
        int height;
        QPageLayout::Orientation orientation;
    } cases[] = {
        {60, 20, QPageLayout::Landscape},
        {20, 60, QPageLayout::Portrait},
        {30, 30, QPageLayout::Portrait},
    };
    // The orientation follows the picture's shape: wider than high gives landscape, and a square
    // gives portrait.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Load(QStringLiteral("Druck.png"), c.width, c.height);
        const QString pdf = Dir() + QStringLiteral("/print.pdf");
        QFile::remove(pdf);
        SPrintProbe probe;
        // Records the printer's state, points it at a PDF file and accepts.
        HDRHandOverSeams::s_PrintDialog = [&](QPrinter *printer) {
            ++probe.m_iCalls;
            probe.m_Orientation = printer->pageLayout().orientation();
            printer->setOutputFileName(pdf);
            probe.m_PaintRect = printer->pageLayout().paintRect(QPageLayout::Point);
            return int(QDialog::Accepted);
        };
        CDialogAnswerer answerer;
        W().printResultImage();
        EXPECT_TRUE(answerer.m_DialogTexts.isEmpty());
        EXPECT_EQ(probe.m_iCalls, 1);
        EXPECT_EQ(probe.m_Orientation, c.orientation);

        const SPrintedPage page = ReadPrintedPage(pdf);
        // The page's proportions agree with its orientation.
        EXPECT_EQ(page.m_Size.width() > page.m_Size.height(), c.orientation == QPageLayout::Landscape);
        ASSERT_EQ(page.m_Pictures.size(), 1);
        // Scaled into the printable area with its aspect kept, 15 points in
        // from its top left and 15 short of the scaled size's far sides.
        QSizeF scaled(c.width, c.height);
        // To illustrate with a made-up paint rect: a 60 x 20 picture in a 770 x 540 area scales to
        // 770 x 256.7, so the expected rect is 740 x 226.7, placed 15 points in.
        scaled.scale(probe.m_PaintRect.size(), Qt::KeepAspectRatio);
        const QRectF expected(probe.m_PaintRect.left() + 15, probe.m_PaintRect.top() + 15, scaled.width() - 30,
                              scaled.height() - 30);
        const QRectF printed = page.m_Pictures[0];
        EXPECT_NEAR(printed.left(), expected.left(), 1.0);
        EXPECT_NEAR(printed.top(), expected.top(), 1.0);
        EXPECT_NEAR(printed.width(), expected.width(), 1.0);
        EXPECT_NEAR(printed.height(), expected.height(), 1.0);
        // The drawn picture lies entirely within the printable area.
        EXPECT_TRUE(probe.m_PaintRect.contains(printed)) << page.m_Size.width() << " x " << page.m_Size.height();
    }
}

TEST_F(SendAndPrint, TheEngineBufferIsTakenOnlyAfterThePrintDialog)
{
    // Loaded once; every case prints this picture.
    Load(QStringLiteral("Druck.png"), 60, 20);
    const QString pdf = Dir() + QStringLiteral("/print.pdf");
    const struct
    {
        const char *during; // what happens while the dialog runs
        int answer;
        bool printed;
        QStringList shown;
    } cases[] = {
        // A thumbnail's film grain frees the engine's buffer meanwhile.
        {"freed", QDialog::Accepted, true, {}},
        {"unavailable", QDialog::Accepted, false, {"Nicht genug Arbeitsspeicher vorhanden."}},
        {"nothing", QDialog::Rejected, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.during);
        QFile::remove(pdf);
        // While the dialog runs, the engine buffer is used and freed, or the scratch buffer is
        // made unavailable, before the answer comes back. Printing must take the buffer only
        // afterwards.
        HDRHandOverSeams::s_PrintDialog = [&](QPrinter *printer) {
            printer->setOutputFileName(pdf);
            if (QLatin1String(c.during) == QLatin1String("freed")) {
                // Fills and then clears the engine buffer, as a thumbnail's film grain would.
                MP_UpdateBuffer(1 << 20);
                MP_ClearBuffer();
            }
            MP_SetScratchBufferUnavailable(QLatin1String(c.during) == QLatin1String("unavailable"));
            return c.answer;
        };
        CDialogAnswerer answerer;
        W().printResultImage();
        // Reset at once so the checks and the next case have a buffer.
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(answerer.m_DialogTexts, c.shown);
        // A missing PDF reads as zero pictures.
        EXPECT_EQ(ReadPrintedPage(pdf).m_Pictures.size(), c.printed ? 1 : 0);
    }

    // Without a picture the dialog still comes, and accepting it says so.
    {
        CDialogAnswerer answerer;
        // newProject leaves no picture.
        W().newProject();
    }
    int calls = 0;
    // Counts each call and accepts.
    HDRHandOverSeams::s_PrintDialog = [&](QPrinter *) { return ++calls, int(QDialog::Accepted); };
    CDialogAnswerer answerer;
    W().printResultImage();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answerer.m_DialogTexts, QStringList{"Nicht genug Arbeitsspeicher vorhanden."});
}
