// Unsaved work is never dropped without a question: closing the window with
// a changed document asks as "Startseite" does, and only a saved project or
// the user's "Nein" lets it close.

#include "tests/gui/main/documenttest.h"

namespace {

// Presses the button of that text in the question; rejects any other dialog.
std::function<void(QWidget *)> Answer(const char *button)
{
    return [button](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal))
            CDialogAnswerer::PressButton(modal, QString::fromUtf8(button));
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

const char *const QUESTION = "Warnung Projekt nicht gespeichert. Speichern?";

using UnsavedWork = DocumentTest;

} // namespace

TEST_F(UnsavedWork, ClosingAnEditedDocumentAsksAndClosesOnlyOnNoOrASavedProject)
{
    {
        CDialogAnswerer loading;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    ASSERT_NE(Series(), nullptr);
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    CExposureSeries *series = Series();
    // "Abbrechen" by the close button and by "Beenden"; "Ja" without a
    // project path, whose project dialog is cancelled: nothing was saved.
    const struct
    {
        const char *answer;
        QAction *action; // null: the window's close button
        int dialogs;
    } kept[] = {{"Abbrechen", nullptr, 1}, {"Abbrechen", W().exitAct, 1}, {"Ja", nullptr, 2}};
    for (const auto &c : kept) {
        SCOPED_TRACE(c.answer);
        CDialogAnswerer answerer(Answer(c.answer));
        if (c.action)
            c.action->trigger();
        else
            EXPECT_FALSE(W().close());
        ASSERT_EQ(answerer.m_DialogTexts.size(), c.dialogs);
        EXPECT_EQ(answerer.m_DialogTexts.first(), QString::fromUtf8(QUESTION));
        EXPECT_TRUE(W().isVisible());
        EXPECT_EQ(Series(), series);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
    }

    // "Ja" with a project path writes the project, then the window closes.
    const QString project = m_Dir.path() + QStringLiteral("/arbeit.varneloProject");
    W().m_sProjectPath = project;
    {
        CDialogAnswerer answerer(Answer("Ja"));
        EXPECT_TRUE(W().close());
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
    }
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(QFileInfo(project).isFile());
    EXPECT_TRUE(QFileInfo(m_Dir.path() + QStringLiteral("/arbeit.varnelodata")).isDir());

    // The saved document closes without a question.
    W().show();
    {
        CDialogAnswerer answerer(Answer("Abbrechen"));
        EXPECT_TRUE(W().close());
        EXPECT_TRUE(answerer.m_DialogTexts.isEmpty());
    }
    // Changed again, "Nein" closes without saving.
    W().show();
    W().MarkDocumentChanged();
    const QDateTime saved = QFileInfo(project).lastModified();
    {
        CDialogAnswerer answerer(Answer("Nein"));
        EXPECT_TRUE(W().close());
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
    }
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(QFileInfo(project).lastModified(), saved);
}
