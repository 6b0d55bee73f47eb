#pragma once
// Finding a page control that sent a signal among the controls of its kind.

#include <QObject>
#include <QVarLengthArray>

// The place of object in array, -1 where it is not there.
template <typename T>
int DockControlIndex(const QVarLengthArray<T *, 256> &array, const QObject *object)
{
    for (int i = 0; i < array.size(); ++i)
        if (array[i] == object)
            return i;
    return -1;
}
