#pragma once
// The local usage statistics: 66 counters of how the program is used, kept in
// "statistic.ini" of the user data folder and shown to the user as a report.
// Nothing is sent anywhere. The file is read once, when the store is made,
// and rewritten from the counters after every count.
//
// Counts come from the GUI thread and from the batch worker, so every
// operation runs under the store's one mutex.

#include <QMutex>
#include <QString>

#include <array>

class HDRStatistic
{
public:
    static constexpr int COUNTER_COUNT = 66;

    // folder: the user data folder with a trailing "/". Reads what an
    // earlier run left and writes the whole file back at once.
    explicit HDRStatistic(QString folder);
    virtual ~HDRStatistic();

    // Replaces the folder; neither reads nor writes the file.
    void SetIniPath(QString folder);
    // The counters found in the file; a missing key keeps its counter, a
    // value that is no 32-bit decimal integer reads as 0.
    void FromSettings();
    // The six header keys and all counters into the file; other keys stay.
    // A failed write is logged once per store, the counters go on in memory.
    void ToSettings();
    // Counts one event: a sum counter adds value (held at the ends of the
    // 32-bit range), a max counter keeps the larger value. The key must match
    // exactly; any call rewrites the file, a matching key or not.
    void HandleValue(QString key, int value);
    // The HTML report of the counters; changes no counter and writes nothing.
    QString CreateText();

    // The file's path: the folder with "statistic.ini" appended directly.
    QString IniFile() const;

private:
    // The counter named key (0 for an unknown key). The caller holds the mutex.
    int CounterValue(const char *key) const;
    void readFile();
    void writeFile();

    mutable QMutex m_Mutex;
    QString m_sIniPath;
    QString m_sText;
    std::array<int, COUNTER_COUNT> m_iCounters{};
    bool m_bWriteFailureLogged = false;
};
