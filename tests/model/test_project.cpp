// The project participant table: registration order, slot reuse, the ninth
// participant, and the flags while participants save and load.

#include "model/project.h"

#include "tests/model/test_model_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using modeltest::ModelTest;

namespace {

// Records its calls, with the flags seen during them, into a shared log.
class Participant : public IProject
{
public:
    Participant(std::vector<std::string> &log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    bool SaveProject(QSettings &, const QString &folder) const override
    {
        m_Log.push_back("save " + m_Name + (s_bSaving ? " saving" : "") + (s_bLoading ? " loading" : "") + " "
                        + folder.toStdString());
        return m_bSaves;
    }
    void LoadProject(QSettings &, const QString &) override
    {
        m_Log.push_back("load " + m_Name + (s_bLoading ? " loading" : "") + (s_bSaving ? " saving" : ""));
    }

    bool m_bSaves = true;

private:
    std::vector<std::string> &m_Log;
    std::string m_Name;
};

class ProjectRegistry : public ModelTest
{
protected:
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(ProjectRegistry, ParticipantsAreCalledInSlotOrderWithTheirFlag)
{
    std::vector<std::string> log;
    QSettings ini(m_Dir.filePath("p.ini"), QSettings::IniFormat);
    IProject::Save(ini, "data"); // an empty table only toggles the flag
    EXPECT_FALSE(IProject::s_bSaving);
    EXPECT_TRUE(log.empty());

    Participant a(log, "a");
    Participant b(log, "b");
    EXPECT_TRUE(IProject::Save(ini, "data"));
    IProject::Load(ini, "data");
    EXPECT_EQ(log, (std::vector<std::string>{"save a saving data", "save b saving data", "load a loading",
                                             "load b loading"}));
    // One participant that could not write all it had fails the save; the
    // others are asked all the same.
    a.m_bSaves = false;
    log.clear();
    EXPECT_FALSE(IProject::Save(ini, "data"));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(IProject::s_bSaving);
    EXPECT_FALSE(IProject::s_bLoading);
}

TEST_F(ProjectRegistry, FreedSlotIsReusedAndANinthParticipantIsLeftOut)
{
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Participant>> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(std::make_unique<Participant>(log, std::to_string(i)));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(IProject::s_ppPtr[i], eight[i].get());

    // The ninth is never registered, never asked, and leaves the table as it is.
    auto ninth = std::make_unique<Participant>(log, "ninth");
    QSettings ini(m_Dir.filePath("p.ini"), QSettings::IniFormat);
    IProject::Load(ini, "data");
    EXPECT_EQ(log.size(), 8u);
    for (const std::string &line : log)
        EXPECT_EQ(line.find("ninth"), std::string::npos);
    ninth.reset();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(IProject::s_ppPtr[i], eight[i].get());

    // Slot 2 freed and taken again: the newcomer comes before slots 3 to 7.
    eight[2].reset();
    EXPECT_EQ(IProject::s_ppPtr[2], nullptr);
    Participant newcomer(log, "new");
    EXPECT_EQ(IProject::s_ppPtr[2], &newcomer);
    log.clear();
    IProject::Load(ini, "data");
    EXPECT_EQ(log[2], "load new loading");
    EXPECT_EQ(log[3], "load 3 loading");
}
