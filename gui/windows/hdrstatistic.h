#pragma once
// The local usage statistics, kept in "statistic.ini" of the user data folder.

#include <QString>

class HDRStatistic
{
public:
    explicit HDRStatistic(const QString &folder);
    virtual ~HDRStatistic();

    // Adds value to the counter named by key.
    void HandleValue(const QString &key, int value);

private:
    QString m_sFolder;
};
