// The question whether a result saved or handed over in preview mode is
// recalculated at full size first: "Ja" and "Nein" decide the size, while
// Escape, the close box or a rejected box back out of the command, which
// then writes, remembers, counts and starts nothing.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdrhandoverseams.h"
#include "gui/main/hdroptionswindow.h"
#include "model/options.h"

#include <FreeImage.h>
#include <QLineEdit>
#include <QSettings>

#include <memory>
#include <string>

namespace test_previewquestion {

namespace {

// How the user leaves the preview question.
enum class EWay
{
    // ESCAPE, CLOSE_BOX and REJECT leave the question without an answer and so back out of the
    // command; NO and YES answer it and decide the size of what is written.
    ESCAPE,
    CLOSE_BOX,
    REJECT,
    NO,
    YES,
};

// The name serves both as the SCOPED_TRACE label and as part of the chosen file name, so each row
// of SavingTheResult writes its own file, such as "Ja_neu.tiff". The trailing empty return is
// reached only by a value outside the enum.
const char *NameOf(EWay way)
{
    switch (way) {
    case EWay::ESCAPE:
        return "Escape";
    case EWay::CLOSE_BOX:
        return "close box";
    case EWay::REJECT:
        return "rejected";
    case EWay::NO:
        return "Nein";
    case EWay::YES:
        return "Ja";
    }
    return "";
}

// True for the three ways that leave the question without an answer, false for "Nein" and "Ja".
bool BacksOut(EWay way)
{
    return way != EWay::NO && way != EWay::YES;
}

// Leaves the preview question the given way and agrees to replace a file.
// A preview question still open after that is answered "Nein", so that a box
// Escape does not close fails the test instead of hanging it.
class CPreviewAnswer
{
public:
    explicit CPreviewAnswer(EWay way)
        : m_Way(way)
    {
    }

    // The answerer calls this for each modal widget it sees. A dialog that is not a message box is
    // rejected, and the replace question is answered "Ja" so that a row over an existing file
    // reaches the write.
    void operator()(QWidget *modal)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (box->text().contains(QStringLiteral("Ersetzen?"))) {
            CDialogAnswerer::PressButton(box, QStringLiteral("Ja"));
            return;
        }
        // The counter is read and incremented only for a box whose text starts with the preview
        // text, because of short-circuit evaluation. The first preview question sees 0 and is left
        // the chosen way; a second one sees 1 and gets "Nein", so a box that Escape did not close
        // ends with a failed count instead of a hang. Any other box also gets "Nein".
        if (!box->text().startsWith(QStringLiteral("Preview-Modus!")) || (*m_pAnswers)++ > 0) {
            CDialogAnswerer::PressButton(box, QStringLiteral("Nein"));
            return;
        }
        switch (m_Way) {
        case EWay::ESCAPE:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case EWay::CLOSE_BOX:
            box->close();
            break;
        case EWay::REJECT:
            box->reject();
            break;
        case EWay::NO:
            CDialogAnswerer::PressButton(box, QStringLiteral("Nein"));
            break;
        case EWay::YES:
            CDialogAnswerer::PressButton(box, QStringLiteral("Ja"));
            break;
        }
    }

    // This counts the preview questions seen by every copy of this answer; both tests expect
    // exactly 1.
    int Answers() const { return *m_pAnswers; }

private:
    EWay m_Way;
    // Shared by the copies the answerer keeps.
    std::shared_ptr<int> m_pAnswers = std::make_shared<int>(0);
};

// An unreadable or missing file gives an empty array, so Contents alone cannot tell a missing file
// from an empty one; the backed-out checks also test QFileInfo::exists.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The width of a 16-bit TIFF, 0 when it is none.
int Tiff16Width(const QString &path)
{
    // This gives 0 when FreeImage cannot load the file or its type is not 16-bit RGB, so a file
    // that was never written compares equal to ExpectedWidth for a backed-out way.
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bitmap)
        return 0;
    const int width = FreeImage_GetImageType(bitmap) == FIT_RGB16 ? static_cast<int>(FreeImage_GetWidth(bitmap)) : 0;
    FreeImage_Unload(bitmap);
    return width;
}

class PreviewQuestion : public DocumentTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because W() and m_Dir come from it. The seams then make the
        // save dialog return m_strChosen and record the files handed to the opener, instead of
        // starting another program.
        DocumentTest::SetUp();
        HDRDialogSeams::s_SaveFileName = [this](QWidget *, const QString &, const QString &, const QString &,
                                                QString *) { return m_strChosen; };
        HDRHandOverSeams::s_Opener = [this](const QString &, const QStringList &files) {
            m_Opened << files;
            return true;
        };
        W().m_pOptionsWindow->m_pExternalEdits[HDROptionsWindow::EXTERNAL_FREE]->setText(
            QStringLiteral("org.example.Editor"));
        // A remembered format and folder that a saved result would change.
        W().pathToFolderSettings(m_Dir.path() + QStringLiteral("/elsewhere/x.png"), QStringLiteral("lastDialogPath"),
                                 true);
        // A format other than the 2 that a saved TIFF stores, so a save that remembers its format
        // shows as a change.
        QSettings(IniPath(), QSettings::IniFormat).setValue(QStringLiteral("lastSavedFormat"), 7);
        LoadLargerThanPreview();
    }
    void TearDown() override
    {
        // The seams capture this and are cleared before the base teardown, so nothing later calls
        // into a destroyed fixture.
        HDRDialogSeams::s_SaveFileName = nullptr;
        HDRHandOverSeams::s_Opener = nullptr;
        DocumentTest::TearDown();
    }

    void LoadLargerThanPreview()
    {
        // At a preview size of 0.1, the 520 × 340 picture loads above preview size. The assertions
        // below make sure "Ja" and "Nein" write different widths.
        MP_UI_SetPreviewSize(0.1f);
        {
            CDialogAnswerer loading;
            W().loadImage(Png(QStringLiteral("gross.png"), 520, 340));
        }
        ASSERT_NE(Series(), nullptr);
        W().updateDockWidgets(HDRMainWindow::DW_HDR);
        ASSERT_TRUE(COptions::getInstance()->m_bPreviewMode);
        ASSERT_LT(MP_UI_GetPreviewScalingFactor(), 1.0f);
        ASSERT_LT(Series()->m_iPreviewWidth, Series()->m_iWidth);
    }

    QString IniPath() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/lastsaveformat.ini"); }
    QString SendToFolder() const { return m_Dir.path() + QStringLiteral("/VarneloExport/"); }
    // A counter that statistic.ini does not hold reads as 0.
    int Counted(const char *key) const
    {
        return QSettings(m_Home.path() + QStringLiteral("/Varnelo Orvanta/statistic.ini"), QSettings::IniFormat)
            .value(QLatin1String(key))
            .toInt();
    }
    // The width the way gives the file: none when backed out.
    int ExpectedWidth(EWay way)
    {
        // For example, "Ja" expects Series()->m_iWidth, "Nein" the smaller m_iPreviewWidth, and
        // the three backing-out ways expect 0.
        if (BacksOut(way))
            return 0;
        return way == EWay::YES ? Series()->m_iWidth : Series()->m_iPreviewWidth;
    }

    // The hand-over folder is the temporary folder's.
    testsupport::ScopedEnvironment m_Temp{"TMPDIR", QFile::encodeName(m_Dir.path())};
    QString m_strChosen;
    // Each entry is the list of files one call to the opener was handed.
    QList<QStringList> m_Opened;
};

// Every way in turn; both tests loop over all of them.
constexpr EWay ALL_WAYS[] = {EWay::ESCAPE, EWay::CLOSE_BOX, EWay::REJECT, EWay::NO, EWay::YES};

} // namespace

TEST_F(PreviewQuestion, SavingTheResult)
{
    for (const EWay way : ALL_WAYS) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(way)) + (existing ? ", over an existing file" : ", new file"));
            // The file name holds the way and "_alt" or "_neu", so a row never finds the output of
            // an earlier row.
            m_strChosen = m_Dir.path() + QStringLiteral("/ziel/") + QLatin1String(NameOf(way)) +
                          (existing ? QStringLiteral("_alt.tiff") : QStringLiteral("_neu.tiff"));
            QDir().mkpath(QFileInfo(m_strChosen).absolutePath());
            if (existing) {
                QFile file(m_strChosen);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("old result");
            }
            // These are snapshots taken before the command, so a backed-out row can show that
            // nothing was remembered or counted.
            const QByteArray remembered = Contents(IniPath());
            const int saved = Counted("m_iImagesSaved");
            CPreviewAnswer answer(way);
            {
                CDialogAnswerer answerer(answer);
                W().saveResultImage();
                EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
            }
            EXPECT_EQ(answer.Answers(), 1);
            if (BacksOut(way)) {
                // Backing out keeps the old bytes, or leaves no file at all when the row started
                // without one.
                EXPECT_EQ(Contents(m_strChosen), existing ? QByteArray("old result") : QByteArray());
                EXPECT_EQ(QFileInfo::exists(m_strChosen), existing);
                EXPECT_EQ(Contents(IniPath()), remembered);
                EXPECT_EQ(Counted("m_iImagesSaved"), saved);
            } else {
                EXPECT_EQ(Tiff16Width(m_strChosen), ExpectedWidth(way));
                // A real save remembers format 2 and the chosen folder, and adds one to the saved
                // count.
                EXPECT_EQ(QSettings(IniPath(), QSettings::IniFormat).value("lastSavedFormat").toInt(), 2);
                EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")),
                          m_Dir.path() + QStringLiteral("/ziel"));
                EXPECT_EQ(Counted("m_iImagesSaved"), saved + 1);
                // Back to where the backed-out rows start from.
                W().pathToFolderSettings(m_Dir.path() + QStringLiteral("/elsewhere/x.png"),
                                         QStringLiteral("lastDialogPath"), true);
                QSettings(IniPath(), QSettings::IniFormat).setValue(QStringLiteral("lastSavedFormat"), 7);
            }
            // Preview mode stays on whichever way the question was left.
            EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
        }
    }
}

TEST_F(PreviewQuestion, HandingTheResultOver)
{
    for (const EWay way : ALL_WAYS) {
        SCOPED_TRACE(NameOf(way));
        // The folder is emptied so that a hand-over file from an earlier row cannot satisfy this
        // row's width check.
        QDir(SendToFolder()).removeRecursively();
        // A picture of an earlier hand-over, which the other program may still have open.
        const QString earlier = SendToFolder() + QStringLiteral("frueher.tiff");
        QDir().mkpath(SendToFolder());
        {
            QFile file(earlier);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        m_Opened.clear();
        const QByteArray remembered = Contents(IniPath());
        const int exported = Counted("m_iImagesExported");
        const int saved = Counted("m_iImagesSaved");
        CPreviewAnswer answer(way);
        {
            CDialogAnswerer answerer(answer);
            W().sendResultImageTo();
            EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
            // The preview question is the only dialog the hand-over shows, whichever way it is
            // left.
            EXPECT_EQ(answerer.m_DialogTexts,
                      QStringList{QString::fromUtf8("Preview-Modus! Neu berechnen für SendTo?")});
        }
        EXPECT_EQ(answer.Answers(), 1);
        const QString handedOver = SendToFolder() + QStringLiteral("gross.tiff");
        EXPECT_EQ(Tiff16Width(handedOver), ExpectedWidth(way));
        EXPECT_EQ(Contents(IniPath()), remembered);
        // A hand-over that runs removes the earlier picture from the folder; backing out leaves it
        // in place.
        EXPECT_EQ(QFileInfo::exists(earlier), BacksOut(way));
        if (BacksOut(way)) {
            EXPECT_FALSE(QFileInfo::exists(handedOver));
            EXPECT_TRUE(m_Opened.isEmpty());
            EXPECT_EQ(Counted("m_iImagesExported"), exported);
            EXPECT_EQ(Counted("m_iImagesSaved"), saved);
        } else {
            // The opener is called once, with the single handed-over TIFF.
            EXPECT_EQ(m_Opened, QList<QStringList>{QStringList{handedOver}});
            EXPECT_EQ(Counted("m_iImagesExported"), exported + 1);
        }
        EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    }
}

} // namespace test_previewquestion
