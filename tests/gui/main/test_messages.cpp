// Start and hand-over messages and files dropped on the main window.

#include "tests/gui/main/documenttest.h"

#include "engine/MP_calc.h"
#include "gui/windows/hdrbatchwindow.h"

#include <QDeadlineTimer>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <chrono>

namespace {

class Messages : public DocumentTest
{
protected:
    // Sends a drag-enter and then a drop carrying the given URLs to the window, both synchronously
    // through sendEvent, so the window sees the order a real drag gives.
    void Drop(const QList<QUrl> &urls)
    {
        // Both events point at this stack object; it outlives them because each sendEvent returns
        // before the function ends.
        QMimeData data;
        data.setUrls(urls);
        // The application hands a drop to the widget that accepted the drag.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&W(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&W(), &event);
    }
    // The fixture's temporary folder, also the folder that a drop test hands over.
    QString Dir() const { return m_Dir.path(); }
};

} // namespace

// A single path loads that picture even though its folder name holds a space, and both the path as
// given and its lower-cased form are logged.
TEST_F(Messages, OnePicturePathLoadsIt)
{
    const QString path = Png(QStringLiteral("my pictures/a.tiff"));
    CDialogAnswerer answerer;
    W().InterpretReceivedMessage(path);
    EXPECT_EQ(LoadedName(), QStringLiteral("a.tiff"));
    EXPECT_TRUE(Logged("Command Line Load:" + path));
    EXPECT_TRUE(Logged("Command Line Lower:" + path.toLower()));
}

// A message with backslash separators still loads the file, so backslashes are turned into slashes
// before the path is opened.
TEST_F(Messages, BackslashesBecomeSlashes)
{
    const QString path = Png(QStringLiteral("b.tif"));
    CDialogAnswerer answerer;
    W().InterpretReceivedMessage(QString(path).replace('/', '\\'));
    EXPECT_EQ(LoadedName(), QStringLiteral("b.tif"));
}

// Two paths joined by one space both reach the series: the first is shown, the note that not all
// pictures could be loaded shows the second was found too, and no path is reported as not a
// picture.
TEST_F(Messages, SeveralPathsBecomeOneList)
{
    const QString a = Png(QStringLiteral("a.jpg"));
    const QString b = Png(QStringLiteral("b.jpg"));
    CDialogAnswerer answerer;
    W().InterpretReceivedMessage(a + ' ' + b);
    EXPECT_EQ(LoadedName(), QStringLiteral("a.jpg"));
    // Both reached the series: it reports that it could keep only one.
    EXPECT_TRUE(answerer.m_ProgressLogs.join('\n').contains("Es konnten nicht alle Bilder geladen werden."));
    EXPECT_FALSE(answerer.m_ProgressLogs.join('\n').contains("Datei ist kein Bild"));
}

// If positions found in a lower-cased copy were used on the original text, the split between the
// two paths would land in the wrong place; the test checks that the first picture loads and
// neither path is reported as not a picture.
TEST_F(Messages, LowerCaseKeepsThePositionsOfLongerCharacters)
{
    // "İ" lower-cases to two units in a whole-string conversion.
    const QString a = Png(QString::fromUtf8("İstanbul/a.jpg"));
    const QString b = Png(QString::fromUtf8("İstanbul/b.jpg"));
    CDialogAnswerer answerer;
    W().InterpretReceivedMessage(a + ' ' + b);
    EXPECT_EQ(LoadedName(), QStringLiteral("a.jpg"));
    EXPECT_FALSE(answerer.m_ProgressLogs.join('\n').contains("Datei ist kein Bild"));
}

// Once ".tif" has matched and the whole message has loaded, the ".raw" parts of the path are not
// matched again, so the progress log stays empty.
TEST_F(Messages, ALoadedMessageIsNotMatchedAgain)
{
    // ".raw" twice in the path, after ".tif" has loaded the whole message.
    const QString path = Png(QStringLiteral("a.raw/b.raw.tif"));
    CDialogAnswerer answerer;
    W().InterpretReceivedMessage(path);
    EXPECT_EQ(LoadedName(), QStringLiteral("b.raw.tif"));
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

// ".varneloProject" is opened as a project and its missing file gives one dialog; the lower-case
// spelling is not recognised, so it loads nothing and adds no dialog.
TEST_F(Messages, ProjectsAndUnknownMessages)
{
    CDialogAnswerer answerer;
    const QString project = Dir() + QStringLiteral("/x.varneloProject");
    W().InterpretReceivedMessage(project);
    EXPECT_TRUE(Logged("OpenProject: " + project));
    ASSERT_EQ(answerer.m_DialogTexts.size(), 1); // the file is not there
    EXPECT_EQ(answerer.m_DialogTexts.first(), QString::fromUtf8("Projektdateien unvollständig."));

    W().InterpretReceivedMessage(Dir() + QStringLiteral("/x.varneloproject"));
    EXPECT_EQ(Series(), nullptr);
    EXPECT_EQ(answerer.m_DialogTexts.size(), 1);
}

// The raw-development, save-question and synthetics flags and the import settings object are fixed
// first, and must hold those values after each kind of message: empty, with "-rawdevelopment", a
// plain picture and unrecognised text.
TEST_F(Messages, FlagsComeBackAfterEveryMessage)
{
    MP_UI_SetRawDevOnLoadMode(0);
    MP_UI_SetAskForSaveProjectMode(1);
    MP_UI_SetSuppressAutoSyntheticsMode(0);
    const IImportSettings *before = &IImportSettings::Current();
    CDialogAnswerer answerer;
    for (const QString &message : {QString(), "-rawdevelopment " + Png("r.png"), Png("s.png"), QString("nothing")}) {
        W().InterpretReceivedMessage(message);
        EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), 0) << qPrintable(message);
        EXPECT_EQ(MP_UI_GetAskForSaveProjectMode(), 1) << qPrintable(message);
        EXPECT_EQ(MP_UI_GetSuppressAutoSyntheticsMode(), 0) << qPrintable(message);
        EXPECT_EQ(&IImportSettings::Current(), before) << qPrintable(message);
    }
    // A message replaces a changed document without the save question.
    EXPECT_EQ(LoadedName(), QStringLiteral("s.png"));
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty()) << qPrintable(answerer.m_DialogTexts.join('|'));
}

// receiveMessage writes the incoming text to the log with the "Message received: " prefix.
TEST_F(Messages, ReceivedMessagesAreLogged)
{
    CDialogAnswerer answerer;
    W().receiveMessage(QStringLiteral("hello"));
    EXPECT_TRUE(Logged("Message received: hello"));
}

// One local file URL dropped on the window loads that file.
TEST_F(Messages, ADroppedPictureLoads)
{
    CDialogAnswerer answerer;
    Drop({QUrl::fromLocalFile(Png(QStringLiteral("drop.png")))});
    EXPECT_EQ(LoadedName(), QStringLiteral("drop.png"));
}

// Two URLs in one drop load nothing and show exactly one dialog asking for a single file.
TEST_F(Messages, TwoDroppedFilesAreRefused)
{
    CDialogAnswerer answerer;
    Drop({QUrl::fromLocalFile(Png("a.png")), QUrl::fromLocalFile(Png("b.png"))});
    EXPECT_EQ(Series(), nullptr);
    EXPECT_EQ(answerer.m_DialogTexts, QStringList{"Bitte nur eine Datei einladen."});
}

// A non-local URL in a drop is ignored: the loaded picture stays, no dialog appears and the batch
// window stays hidden.
TEST_F(Messages, ADroppedWebLinkChangesNothing)
{
    CDialogAnswerer answerer;
    Drop({QUrl::fromLocalFile(Png("kept.png"))});
    ASSERT_EQ(LoadedName(), QStringLiteral("kept.png"));
    Drop({QUrl(QStringLiteral("https://example.com/a.jpg"))});
    // The short wait lets any queued reaction to the drop run before the checks.
    QTest::qWait(30);
    EXPECT_EQ(LoadedName(), QStringLiteral("kept.png"));
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty());
    EXPECT_FALSE(W().m_pBatchWindow->isVisible());
}

// Dropping a folder opens the batch window once, in image-data-browser mode, with the folder as
// its source path.
TEST_F(Messages, ADroppedFolderOpensTheImageDataBrowserOnItOnce)
{
    QString source;
    // Runs for each modal window: it reads the source path only when the window is an
    // HDRBatchWindow, then rejects the dialog so the test can go on.
    CDialogAnswerer answerer([&source](QWidget *modal) {
        if (auto *batch = qobject_cast<HDRBatchWindow *>(modal))
            source = batch->m_pSourcePathEdit->text();
        static_cast<QDialog *>(modal)->reject();
    });
    Drop({QUrl::fromLocalFile(Dir())});
    // The browser opens once the drop has returned, however long a busy
    // machine takes; the bound only stops a hang.
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (answerer.m_DialogTexts.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    // Handles events left after the dialog closed, so that a second opening would show up in the
    // dialog count.
    QCoreApplication::processEvents();
    EXPECT_EQ(source, Dir());
    // The folder handed over by the drop is cleared once used, which keeps the browser from
    // opening on it again.
    EXPECT_TRUE(W().m_pBatchWindow->DragDropFolder().isEmpty());
    EXPECT_EQ(W().m_pBatchWindow->WindowMode(), HDRMainWindow::IMAGE_DATA_BROWSER);
    EXPECT_EQ(answerer.m_DialogTexts.size(), 1); // the browser, closed by the answerer
}
